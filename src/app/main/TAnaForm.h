#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace lorvan::db {
class DatasetTableModel;
}
namespace lorvan::ui {
class ReadOnlyGrid;
}

namespace lorvan::app {

class AgendaPage;
class BannerLoader;
class BannerPlayer;
class CardPage;
class CardTransfer;
class NotesPage;
class TDM;
class TVelmorHK;

// The program's main window: the menu, the banner strip and three pages without tabs (cards,
// agenda, notes) switched by the buttons of their command bars. When first shown it restores the grid
// layouts and, when the start connected, opens the agenda and notes and lists every card; closing it
// asks first, then saves the layouts and closes the datasets.
class TAnaForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Page { Cards, Agenda, Notes };

    explicit TAnaForm(TDM *dm = nullptr, QWidget *parent = nullptr);
    ~TAnaForm() override;

    static QString title() { return QStringLiteral("Velmor Lorvan  .:: Sürüm 2.0.0.0 ::."); }
    static QString exitQuestion() { return QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"); }
    static QString trayQuestion()
    {
        return QStringLiteral("Lorvan Tray ayarları yapılmamış. Şimdi yapmak istermisiniz ?");
    }

    CardPage *cardPage() const { return m_cardPage; }
    // The card import and export commands of the "Kartlar" menu.
    CardTransfer *cardTransfer();
    AgendaPage *agendaPage() const { return m_agendaPage; }
    ui::ReadOnlyGrid *notesGrid() const { return m_notesGrid; }
    Page currentPage() const;
    void showPage(Page page);

    QTimer *trayTimer() const { return m_trayTimer; }
    QTimer *bannerTimer() const { return m_bannerTimer; }
    // The two banner areas under the menu and, once the banner timer fired, what fills them.
    BannerPlayer *banner(int index) const { return m_banners[index]; }
    BannerLoader *bannerLoader() const { return m_bannerLoader; }

    // "Gruplar" / "Kişi Kartı" on the agenda page only bring the card page back; true when that happened.
    bool switchFromAgenda();
    // "Kişi Kartı" / "Kişi Kartları" / double-click on the list: the card editor on the list's current card.
    void KisiKartiClick();
    // "Etiket" / "Etiket Basımı": the label selection window.
    void EtiketClick();
    // "Gruplar" / "Grup Tanımları": the groups window (on the agenda page only the card page comes back).
    void GruplarClick();
    // "Terminal Ayarları": the terminal settings window; the settings take effect at the next start.
    void TerminalAyarlariClick();
    // "Velmor" / "Velmor Hakkında": the maker's about box.
    void suiButton7Click();
    // "Velmor Web Sitesi": the maker's web site in the browser.
    void dxBarButton8Click();
    // "Lorvan Tray Ayarları".
    void dxBarButton10Click();
    // "Hakkında": the product's about box.
    void suiButton9Click();
    // "Yorumlarınız" / "Yorumlarınızı Bize İletin": the feedback window.
    void YorumlarClick();
    // "Ücretsiz Kayıt olun": the free sign-up window.
    void KayitClick();
    // The exit question; true on "Evet".
    bool CikisSor();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QWidget *buildCardPage();
    QWidget *buildAgendaPage();
    QWidget *buildNotesPage();
    QPushButton *commandButton(const QString &caption, const QString &objectName, int standardIcon);
    void FormShow();
    void TrayTimerTimer();
    void BannerTimerTimer();
    void saveLayouts();

    TDM *m_dm;
    QStackedWidget *m_pages = nullptr;
    CardPage *m_cardPage = nullptr;
    CardTransfer *m_cardTransfer = nullptr;
    QAction *m_undoImport = nullptr;
    AgendaPage *m_agendaPage = nullptr;
    QWidget *m_cardsWidget = nullptr;
    QWidget *m_agendaWidget = nullptr;
    QWidget *m_notesWidget = nullptr;
    ui::ReadOnlyGrid *m_notesGrid = nullptr;
    NotesPage *m_notesPage = nullptr;
    QTimer *m_trayTimer;
    QTimer *m_bannerTimer;
    BannerPlayer *m_banners[2] = {nullptr, nullptr};
    BannerLoader *m_bannerLoader = nullptr;
    TVelmorHK *m_velmorHK;
    bool m_shownOnce = false;
};

} // namespace lorvan::app
