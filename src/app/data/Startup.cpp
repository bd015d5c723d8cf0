#include "app/data/Startup.h"

#include "app/data/TDM.h"
#include "core/settings/ClientSettings.h"
#include "core/settings/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "ui/MessageBox.h"

namespace lorvan::app {

using ui::MessageBox;

Startup::Startup() = default;
Startup::~Startup() = default;

QString Startup::terminalQuestion()
{
    return QStringLiteral("Veritabanına Bağlanılamıyor..\n\nProgram Terminal Olarak Kullanılmak isteniyor.. \n"
                          "Terminal Ayarlarına Gözatmak İstiyor musunuz ?");
}

void Startup::step()
{
    if (advance)
        advance();
}

std::unique_ptr<TDM> Startup::takeDataModule() { return std::move(m_dm); }

Startup::Outcome Startup::run()
{
    step();
    auto dm = TDM::create();
    if (!dm) {
        MessageBox::information(QStringLiteral("Veritabanı Modülü Oluşturulamıyor..."));
        return Outcome::Failed;
    }
    m_dm = std::move(dm).value();
    step();

    const auto client = settings::ClientSettings::read(settings::ClientSettings::defaultPath());
    m_terminal = client.terminal;
    m_databasePath = client.databaseName(settings::ProgramFolder::path());
    step();

    if (auto connected = m_dm->connectTo(m_databasePath); !connected) {
        // The database's own text is deliberately not shown here.
        if (!m_terminal) {
            MessageBox::information(QStringLiteral("Veritabanına Bağlanılamıyor..."));
            return Outcome::Failed;
        }
        if (MessageBox::question(terminalQuestion())) {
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
