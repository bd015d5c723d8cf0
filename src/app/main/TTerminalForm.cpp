/*
 * Shows a modal dialog that edits the client's terminal settings: a terminal checkbox, the host
 * name or IP, and the host's data folder, with a test connection through TERMDB. Each
 * non-spontaneous show reloads the fields from ClientSettings and clears m_written. The connection
 * group is visible only while the box is ticked. The test and disconnect buttons hand the enabled
 * state back and forth through TestBtnClick and closeTestConnection. Every way of closing goes
 * through closeEvent, which writes the settings once, closes the test connection and ends the
 * dialog as Rejected.
 */
#include "app/main/TTerminalForm.h"

#include "app/data/TDM.h"
#include "core/settings/ClientSettings.h"
#include "core/settings/ProgramFolder.h"
#include "db/ProgramDatabase.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lorvan::app {

namespace {

// Draws a 128 × 128 transparent picture. The top screen is centred on x 64, since 40 + 48 / 2 =
// 64. A line runs from its bottom at y 44 to a bar at y 62. The bar drops at x 28 (6 + 44 / 2) and
// x 100 (78 + 44 / 2) to the tops of the two lower screens at y 78.
QPixmap networkPicture()
{
    QPixmap pm(128, 128);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Two screens joined to a host: the picture says "network" without words.
    const QColor frame(0x0b, 0x55, 0x66), screen(0x5c, 0xc8, 0xdf);
    p.setPen(QPen(frame, 3));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(40, 8, 48, 36), 4, 4);
    p.drawRoundedRect(QRectF(6, 78, 44, 32), 4, 4);
    p.drawRoundedRect(QRectF(78, 78, 44, 32), 4, 4);
    p.drawLine(QPointF(64, 44), QPointF(64, 62));
    p.drawLine(QPointF(28, 62), QPointF(100, 62));
    p.drawLine(QPointF(28, 62), QPointF(28, 78));
    p.drawLine(QPointF(100, 62), QPointF(100, 78));
    return pm;
}

// Returns a label parented to the given widget and marked by the style as a caption.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    ui::Style::markCaption(l);
    return l;
}

} // namespace

TTerminalForm::TTerminalForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TerminalForm"));
    setWindowTitle(QStringLiteral("Terminal Ayarları"));
    setModal(true);

    auto *panel = new QGroupBox(QStringLiteral("Terminal Ayarları"), this);
    panel->setObjectName(QStringLiteral("TerminalPanel"));

    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(networkPicture());
    picture->setFixedSize(128, 128);

    auto *heading = new QLabel(QStringLiteral("AÇIKLAMA"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *explanation = new QLabel(
        QStringLiteral(
            "Bu bölümde programının terminal ayarlarıyapılmaktadır.\r\n\r\nAna Makinelerde aşağıda gördüğünüz "
            "terminal olarak kullanacağım \r\nkutusu işaretlenmemiş halde olması gerekmektedir.\r\n\r\n"
            "Terminal Makineler için kutucuğu işaretleyip diğer adımları takip ediniz.\r\nNot: Ana "
            "Makinede Firebird Server güvenlik duvarına eklenmelidir."),
        panel);
    explanation->setObjectName(QStringLiteral("AciklamaLabel"));

    m_terminal = new QCheckBox(QStringLiteral("Terminal olarak kullanacağım"), panel);
    m_terminal->setObjectName(QStringLiteral("CheckBox1"));

    m_connectionGroup = new QWidget(panel);
    m_connectionGroup->setObjectName(QStringLiteral("BaglantiGrubu"));
    m_ip = new QLineEdit(m_connectionGroup);
    m_ip->setObjectName(QStringLiteral("IPEdit"));
    ui::Style::markInput(m_ip);
    m_yol = new QLineEdit(m_connectionGroup);
    m_yol->setObjectName(QStringLiteral("YolEdit"));
    ui::Style::markInput(m_yol);
    m_folderButton = new QToolButton(m_connectionGroup);
    m_folderButton->setObjectName(QStringLiteral("KlasorBtn"));
    m_folderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_folderButton->setToolTip(QStringLiteral("Klasör Seç"));
    m_defaultButton = new QToolButton(m_connectionGroup);
    m_defaultButton->setObjectName(QStringLiteral("VarsayilanBtn"));
    m_defaultButton->setText(QStringLiteral("Varsayılan"));
    m_status = new QLabel(QStringLiteral("..."), m_connectionGroup);
    m_status->setObjectName(QStringLiteral("DurumLabel"));
    m_testButton = new QPushButton(QStringLiteral("Test Bağlan"), m_connectionGroup);
    m_testButton->setObjectName(QStringLiteral("TestBtn"));
    m_disconnectButton = new QPushButton(QStringLiteral("Bağlantıyı Kes"), m_connectionGroup);
    m_disconnectButton->setObjectName(QStringLiteral("KesBtn"));
    // Nothing is connected yet, so only the test button starts enabled.
    m_disconnectButton->setEnabled(false);

    auto *yolRow = new QHBoxLayout;
    yolRow->setSpacing(0);
    yolRow->addWidget(m_yol, 1);
    yolRow->addWidget(m_folderButton);
    yolRow->addWidget(m_defaultButton);

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("Durum :"), m_connectionGroup));
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_testButton);
    statusRow->addWidget(m_disconnectButton);

    auto *grid = new QGridLayout(m_connectionGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(caption(QStringLiteral("Ana Bilgisayar Adı veya IP "), m_connectionGroup), 0, 0);
    grid->addWidget(m_ip, 0, 1);
    grid->addWidget(caption(QStringLiteral("Ana Bilgisayar Data Dizini"), m_connectionGroup), 1, 0);
    grid->addLayout(yolRow, 1, 1);
    grid->addLayout(statusRow, 2, 0, 1, 2);

    auto *note = new QLabel(
        QStringLiteral(
            "Terminal ayarlarının geçerli olabilmesi için program ve Lorvan Tray\r\nyeniden başlatılmalıdır."),
        panel);
    note->setObjectName(QStringLiteral("NotLabel"));
    note->setFont(bold);
    m_okButton = new QPushButton(QStringLiteral("Tamam"), panel);
    m_okButton->setObjectName(QStringLiteral("TamamBtn"));

    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addWidget(explanation);
    texts->addStretch();
    top->addLayout(texts, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(m_okButton, 0, Qt::AlignBottom);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(top);
    panelLayout->addWidget(m_terminal);
    panelLayout->addWidget(m_connectionGroup);
    panelLayout->addStretch();
    panelLayout->addLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    // The size is at least 531 × 353, or larger if the laid-out content needs more. It is fixed,
    // matching the non-sizeable placement below.
    setFixedSize(qMax(531, sizeHint().width()), qMax(353, sizeHint().height()));

    connect(m_terminal, &QCheckBox::toggled, this, &TTerminalForm::CheckBox1Change);
    connect(m_folderButton, &QToolButton::clicked, this, &TTerminalForm::KlasorBtnClick);
    connect(m_defaultButton, &QToolButton::clicked, this, &TTerminalForm::VarsayilanBtnClick);
    // Enter in the path field opens the folder chooser, starting at the typed path.
    connect(m_yol, &QLineEdit::returnPressed, this, &TTerminalForm::KlasorBtnClick);
    connect(m_testButton, &QPushButton::clicked, this, &TTerminalForm::TestBtnClick);
    connect(m_disconnectButton, &QPushButton::clicked, this, &TTerminalForm::KesBtnClick);
    // Tamam closes rather than accepts, so it too passes through closeEvent and the settings get
    // written.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::close);

    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Terminal Ayarları"), /*sizeable*/ false);
}

// Closes the test connection even when the dialog is destroyed without a close event.
TTerminalForm::~TTerminalForm() { TERMDB.close(); }

void TTerminalForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows from show() or exec() reload the fields. A spontaneous show from the window
    // system keeps what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TTerminalForm::FormShow()
{
    // Any test connection left open from before is closed before the fields are refilled.
    TERMDB.close();
    const auto client = settings::ClientSettings::read(settings::ClientSettings::defaultPath());
    m_terminal->setChecked(client.terminal);
    m_ip->setText(client.ip);
    m_yol->setText(client.yol);
    m_connectionGroup->setVisible(client.terminal);
    // Cleared so that the next close writes the settings again.
    m_written = false;
}

void TTerminalForm::CheckBox1Change() { m_connectionGroup->setVisible(m_terminal->isChecked()); }

void TTerminalForm::KlasorBtnClick()
{
    // The chooser opens at the trimmed path. A cancelled choice returns an empty string and leaves
    // the field unchanged.
    const QString folder =
        ui::FileChooser::chooseFolder(this, QStringLiteral("Ana Bilgisayar Data Dizini"), m_yol->text().trimmed());
    if (!folder.isEmpty())
        m_yol->setText(folder);
}

void TTerminalForm::VarsayilanBtnClick() { m_yol->setText(QStringLiteral("C:\\Velmor\\Lorvan20\\VMData")); }

// The colour is set both in the palette and as a style sheet, so it shows whether or not labels
// are styled by a sheet. repaint() paints at once instead of on the next event-loop pass.
void TTerminalForm::setStatus(const QString &text, const QColor &colour)
{
    m_status->setText(text);
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, colour);
    m_status->setPalette(pal);
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    m_status->repaint();
}

// The "disconnected" status and the button swap happen only when a connection was really open.
// Otherwise the label and buttons stay as they were.
void TTerminalForm::closeTestConnection()
{
    const bool wasOpen = TERMDB.isOpen();
    TERMDB.close();
    if (wasOpen) {
        setStatus(disconnectedText(), Qt::red);
        m_disconnectButton->setEnabled(false);
        m_testButton->setEnabled(true);
    }
}

// Both fields are trimmed before checking, so "  host " becomes "host" and blank input counts as
// empty. Without a data module the empty-field message is skipped and the method just returns.
void TTerminalForm::TestBtnClick()
{
    TDM *dm = TDM::instance();
    const QString ip = m_ip->text().trimmed();
    if (ip.isEmpty()) {
        if (dm) {
            dm->MesajVer.setText(QStringLiteral("Lütfen Ana Bilgisayar IP adresini veya Adını Yazınız.."));
            dm->MesajVer.execute(this);
        }
        return;
    }
    const QString yol = m_yol->text().trimmed();
    if (yol.isEmpty()) {
        if (dm) {
            dm->MesajVer.setText(QStringLiteral("Lütfen Ana Bilgisayar Data yolunu yazınız.."));
            dm->MesajVer.execute(this);
        }
        return;
    }
    // An earlier test connection is closed first, so each test starts from a fresh open.
    closeTestConnection();

    // The database name is built from host and folder by ClientSettings, then turned into
    // connection parameters by ProgramDatabase.
    const auto params = db::ProgramDatabase::paramsFor(settings::ClientSettings::testDatabaseName(ip, yol));
    if (auto opened = TERMDB.open(params); !opened) {
        // Only the outcome is shown, never the database's message.
        setStatus(failedText(), Qt::red);
        return;
    }
    // A green (0, 128, 0) "connected" status. Only disconnecting, or a later show or close,
    // re-enables the test button.
    setStatus(connectedText(), QColor(0, 128, 0));
    m_testButton->setEnabled(false);
    m_disconnectButton->setEnabled(true);
}

void TTerminalForm::KesBtnClick() { closeTestConnection(); }

// Escape calls reject(). Routing it to close() makes it save through closeEvent like the other
// ways out.
void TTerminalForm::reject() { close(); }

void TTerminalForm::closeEvent(QCloseEvent *event)
{
    // The settings are written once per show, with trimmed values. A write failure shows its
    // error, but m_written is still set and the dialog still closes.
    if (!m_written) {
        settings::ClientSettings client;
        client.terminal = m_terminal->isChecked();
        client.ip = m_ip->text().trimmed();
        client.yol = m_yol->text().trimmed();
        if (auto written = client.write(settings::ClientSettings::defaultPath()); !written)
            ui::MessageBox::showError(written.error(), this);
        m_written = true;
    }
    TERMDB.close();
    event->accept();
    // done(Rejected) ends exec(), so callers always get Rejected and cannot tell from the result
    // whether anything changed.
    done(QDialog::Rejected);
}

} // namespace lorvan::app
