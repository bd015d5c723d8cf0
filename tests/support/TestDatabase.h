#pragma once

#include <QString>

namespace lorvan::test {

// Points Firebird at the build's program folder root (LORVAN_TEST_PROGRAM_DIR). Call once before
// the first database call of a test program.
void useBuildFirebird();

// Creates a database with the program's schema at path and returns the path; fails the running
// test when that does not work.
QString createTestDatabase(const QString &path);

} // namespace lorvan::test
