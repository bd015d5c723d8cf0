// Linked into every test program of a sanitizer build. The test program itself keeps the leak check; the
// programs it starts (Lorvan20, the tool, python readers through our tools) get the options named by
// LORVAN_CHILD_ASAN_OPTIONS instead. LeakSanitizer's tracer crashes at the exit of a program that still has
// Firebird's threads running, which turns a passing child into exit code 1.
//
// AddressSanitizer has read ASAN_OPTIONS before any constructor runs, so changing the variable here only
// affects the children.
#include <cstdlib>

namespace {

__attribute__((constructor)) void useChildSanitizerOptions()
{
    if (const char* options = std::getenv("LORVAN_CHILD_ASAN_OPTIONS"))
        setenv("ASAN_OPTIONS", options, 1);
}

} // namespace
