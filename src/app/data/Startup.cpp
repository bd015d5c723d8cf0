/*
 * Runs the start sequence in a fixed order: create the data module, read the client settings for
 * the terminal flag and database name, then connect, calling advance between stages. Each failure
 * shows its message and yields Failed. The module stays inside until takeDataModule moves it out,
 * and databasePath and terminal keep what was read.
 */
#include "app/data/Startup.h"

#include "app/data/TDM.h"
#include "core/settings/ClientSettings.h"
#include "core/settings/ProgramFolder.h"
#include "db/OpenFailure.h"
#include "platform/TerminationSignals.h"
#include "ui/MessageBox.h"

namespace lorvan::app {

using ui::MessageBox;

Startup::Startup() = default;
Startup::~Startup() = default;

// With a reason R the text is the first line, then R, a blank line and the question; with no
// reason that line is simply absent.
QString Startup::terminalQuestion(const QString &reason)
{
    QString text = QStringLiteral("Veritabanına Bağlanılamıyor..");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text
           + QStringLiteral("\n\nProgram Terminal Olarak Kullanılmak isteniyor.. \n"
                            "Terminal Ayarlarına Gözatmak İstiyor musunuz ?");
}

QString Startup::localFailure(const QString &reason)
{
    const QString text = QStringLiteral("Veritabanına Bağlanılamıyor...");
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// Progress is optional: with no advance callback set, the steps are silent.
void Startup::step()
{
    if (advance)
        advance();
}

std::unique_ptr<TDM> Startup::takeDataModule() { return std::move(m_dm); }

// On success advance is called four times: before creation, after creation, after reading the
// settings and after connecting. A failure stops the count where it is.
Startup::Outcome Startup::run()
{
    step();
    auto dm = TDM::create();
    if (!dm) {
        MessageBox::information(QStringLiteral("Veritabanı Modülü Oluşturulamıyor..."));
        return Outcome::Failed;
    }
    // The module is kept in m_dm before connecting, so takeDataModule returns it even when the
    // connection fails.
    m_dm = std::move(dm).value();
    step();

    const auto client = settings::ClientSettings::read(settings::ClientSettings::defaultPath());
    m_terminal = client.terminal;
    m_databasePath = client.databaseName(settings::ProgramFolder::path());
    step();

    if (auto connected = m_dm->connectTo(m_databasePath); !connected) {
        // The reason in Turkish, never the client library's own words.
        const QString reason = db::OpenFailure::reason(connected.error(), m_databasePath);
        // A client without the terminal flag gets only the plain failure message.
        if (!m_terminal) {
            MessageBox::information(localFailure(reason));
            return Outcome::Failed;
        }
        // A terminal is offered its settings window, but the connection is not retried here: yes
        // or no, the run ends in Failed.
        if (MessageBox::question(terminalQuestion(reason))) {
            if (openTerminalSettings)
                openTerminalSettings();
            MessageBox::information(QStringLiteral("Terminal Ayarlarını Düzelttiyseniz programı yeniden başlatın.."));
        }
        return Outcome::Failed;
    }
    // The client library has taken over the termination signals by now; a stop request must
    // still close the program in order.
    platform::TerminationSignals::quitOnTerminate();
    step();
    return Outcome::Connected;
}

} // namespace lorvan::app
