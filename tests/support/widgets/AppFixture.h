#pragma once

// A temporary program folder with a fresh database, the program pointed at it, and every
// message box answered by a script and recorded.

#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "core/settings/ProgramFolder.h"
#include "ui/MessageBox.h"

#include <QList>
#include <QTest>

namespace lorvan::test {

class AppFixture {
public:
    AppFixture()
    {
        useBuildFirebird();
        settings::ProgramFolder::setPath(folder.path());
        ui::MessageBox::setResponder([this](const ui::MessageBox::Request &r) {
            shown.append(r);
            return answers.isEmpty() ? ui::MessageBox::Answer::Closed : answers.takeFirst();
        });
    }
    ~AppFixture()
    {
        ui::MessageBox::clearResponder();
        settings::ProgramFolder::setPath(QString());
    }

    bool createDatabase() { return !createTestDatabase(folder.databasePath()).isEmpty(); }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &r : shown)
            texts << r.text;
        return texts;
    }

    TempProgramFolder folder;
    QList<ui::MessageBox::Request> shown;
    QList<ui::MessageBox::Answer> answers;
};

// The loopback server of the terminal tests ("127.0.0.1/3059"); fails in CI when it is missing.
inline QString testServer() { return qEnvironmentVariable("LORVAN_TEST_SERVER"); }

} // namespace lorvan::test
