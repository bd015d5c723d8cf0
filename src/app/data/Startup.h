#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace lorvan::app {

class TDM;

// What the splash window does half a second after it is shown: create the data module, read
// Client.ini, build the database name and connect, with the messages of every failure path.
class Startup {
public:
    enum class Outcome { Connected, Failed };

    // Advances the splash window's progress bar by one step.
    std::function<void()> advance;
    // Opens the terminal settings window modally (failure path of a terminal).
    std::function<void()> openTerminalSettings;

    Startup();
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    Outcome run();

    // The data module made by run(); the program keeps it until it ends.
    std::unique_ptr<TDM> takeDataModule();

    QString databasePath() const { return m_databasePath; }
    bool terminal() const { return m_terminal; }

    // The terminal question of the failure path, line by line; with a reason, it follows the first line.
    static QString terminalQuestion(const QString &reason = QString());
    // The local failure message; with a reason, on a further line.
    static QString localFailure(const QString &reason = QString());

private:
    void step();

    std::unique_ptr<TDM> m_dm;
    QString m_databasePath;
    bool m_terminal = false;
};

} // namespace lorvan::app
