/*
 * Shows one desktop note as a frameless tool window. Its size, mask and painting all come from
 * NoteSkin for the current kind. setSkin switches between the large sheet and the small tab by
 * resizing, re-masking and showing only the controls of that kind. The buttons and the popup items
 * lead either to setSkin or to close(). A drag on the background moves the window using the offset
 * kept from press to release, and the WindowPlacement made last in the constructor keeps the
 * note's place under placementSection().
 */
#include "tray/TAsNotForm.h"

#include "ui/WindowPlacement.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace lorvan::tray {

namespace {

QFont noteFont()
{
    // Pixel size rather than point size, so the text is measured in the same logical pixels as the
    // fixed-size picture.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QColor &colour, QPoint at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(noteFont());
    // The labels lie on the painted sheet; with no background of their own, the sheet colours show
    // through.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->move(at);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // With no border and no background, only the icon shows over the painted strip.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    return button;
}

} // namespace

TAsNotForm::TAsNotForm(int notlarId, const QString &iniPath, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_notlarId(notlarId)
{
    setObjectName(QStringLiteral("AsNotForm%1").arg(notlarId));
    setWindowTitle(QStringLiteral("AsNotForm"));
    // Closing deletes the window later; TForm1 holds notes only through QPointer, which then turns
    // null.
    setAttribute(Qt::WA_DeleteOnClose);

    TarLbl = makeLabel(this, "TarLbl", QColor(255, 0, 128), QPoint(7, 4));
    KonuLbl = makeLabel(this, "KonuLbl", QColor(66, 160, 255), QPoint(7, 132));
    // The sizes are fixed after makeLabel places the labels, so a long subject or date is cut at
    // the label's width instead of spreading over the sheet.
    KonuLbl->setFixedSize(138, 14);
    TarLbl->setFixedSize(104, 14);

    BtnKucuk = makeButton(this, "BtnKucuk", QRect(113, 4, 15, 13));
    BtnKapat = makeButton(this, "BtnKapat", QRect(129, 4, 15, 13));
    // Image3 serves as the restore button of the small tab: it lies within the 48 x 25 tab and
    // keeps the arrow cursor.
    Image3 = makeButton(this, "Image3", QRect(4, 5, 40, 16));
    Image3->setCursor(Qt::ArrowCursor);
    Image3->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(BtnKucuk, &QToolButton::clicked, this, &TAsNotForm::BtnKucukClick);
    connect(BtnKapat, &QToolButton::clicked, this, &TAsNotForm::BtnKapatClick);
    connect(Image3, &QToolButton::clicked, this, &TAsNotForm::Image3Click);

    NotMemo = new QPlainTextEdit(this);
    NotMemo->setObjectName(QStringLiteral("NotMemo"));
    NotMemo->setGeometry(6, 21, 139, 97);
    NotMemo->setReadOnly(true);
    NotMemo->setFrameShape(QFrame::NoFrame);
    NotMemo->setFont(noteFont());
    NotMemo->setContextMenuPolicy(Qt::NoContextMenu);
    NotMemo->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    NotMemo->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(251,238,100); color: black; border: none; }"));
    NotMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NotMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    NotMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("NotPopupMenu"));
    QAction *kucult = PopupMenu->addAction(QStringLiteral("Notu Küçült"));
    kucult->setObjectName(QStringLiteral("NotuKucultItem"));
    QAction *buyult = PopupMenu->addAction(QStringLiteral("Notu Büyült"));
    buyult->setObjectName(QStringLiteral("NotuBuyultItem"));
    PopupMenu->addSeparator();
    QAction *kapat = PopupMenu->addAction(QStringLiteral("Notu Kapat"));
    kapat->setObjectName(QStringLiteral("NotuKapatItem"));
    connect(kucult, &QAction::triggered, this, &TAsNotForm::BtnKucukClick);
    connect(buyult, &QAction::triggered, this, &TAsNotForm::Image3Click);
    connect(kapat, &QAction::triggered, this, &TAsNotForm::BtnKapatClick);
    // The text's own menu would hide the note's; its clicks come here.
    NotMemo->viewport()->installEventFilter(this);

    // setSkin must run after every control exists, because it shows or hides each one and sets the
    // icons.
    setSkin(NoteSkin::Kind::Large);
    // This is the starting place, set before the placement object is made.
    move(kDesignPosition);
    // No sizeable border: only the left and top of the stored place count.
    m_placement = new ui::WindowPlacement(this, iniPath, placementSection(), false);
}

TAsNotForm::~TAsNotForm() = default;

QString TAsNotForm::placementSection() const { return QStringLiteral("NotForm") + QString::number(m_notlarId); }

QString TAsNotForm::dateText(const QDateTime &recorded)
{
    // A null or invalid date gives an empty label.
    if (!recorded.isValid())
        return {};
    // A time of 00:00:00 gives only dd.MM.yyyy, while 14:05:30 gives dd.MM.yyyy 14:05:30. A record
    // made exactly at midnight therefore shows no time either.
    if (recorded.time() == QTime(0, 0))
        return recorded.toString(QStringLiteral("dd.MM.yyyy"));
    return recorded.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

void TAsNotForm::setNote(const QString &date, const QString &text, const QString &subject)
{
    TarLbl->setText(date);
    NotMemo->setPlainText(text);
    KonuLbl->setText(subject);
}

void TAsNotForm::setSkin(NoteSkin::Kind kind)
{
    m_kind = kind;
    // Same top-left corner; the size and the shape follow the picture.
    setFixedSize(NoteSkin::size(kind));
    // The mask is built at ratio 1 in logical pixels, so the red surround and the tab's notched
    // corners are neither painted nor clickable.
    setMask(NoteSkin::region(kind));
    const bool large = kind == NoteSkin::Kind::Large;
    // Only the small kind shows Image3. The other controls lie on the large sheet and would fall
    // outside the tab's mask.
    NotMemo->setVisible(large);
    TarLbl->setVisible(large);
    KonuLbl->setVisible(large);
    BtnKucuk->setVisible(large);
    BtnKapat->setVisible(large);
    Image3->setVisible(!large);
    updateButtonPictures();
    update();
}

void TAsNotForm::updateButtonPictures()
{
    // Both densities: the icon takes the one of the screen the note is on.
    auto icon = [](QPixmap (*picture)(qreal)) {
        // One icon holds pixmaps for ratios 1 and 2, and the logical size stays the icon size set
        // below.
        QIcon i;
        i.addPixmap(picture(1.0));
        i.addPixmap(picture(2.0));
        return i;
    };
    BtnKucuk->setIcon(icon(&NoteSkin::dashPicture));
    BtnKucuk->setIconSize(QSize(15, 13));
    BtnKapat->setIcon(icon(&NoteSkin::closePicture));
    BtnKapat->setIconSize(QSize(15, 13));
    Image3->setIcon(icon(&NoteSkin::restorePicture));
    Image3->setIconSize(QSize(12, 12));
}

void TAsNotForm::BtnKucukClick() { setSkin(NoteSkin::Kind::Small); }

void TAsNotForm::Image3Click() { setSkin(NoteSkin::Kind::Large); }

void TAsNotForm::BtnKapatClick() { close(); }

void TAsNotForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture is drawn anew on each paint at the window's current ratio. Its logical size
    // equals the fixed size setSkin gave the window.
    p.drawPixmap(0, 0, NoteSkin::picture(m_kind, devicePixelRatioF()));
}

void TAsNotForm::mousePressEvent(QMouseEvent *event)
{
    // The background only: a label, the text or a button does not move the window.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        // This is the offset from the frame corner to the grab point. A press at global (600, 250)
        // on a note at (569, 231) keeps (31, 19), and a later move to (700, 300) places the note
        // at (669, 281).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TAsNotForm::mouseMoveEvent(QMouseEvent *event)
{
    // Moves only while a drag begun on the background lasts and the left button is still held.
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TAsNotForm::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release ends the drag.
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

void TAsNotForm::contextMenuEvent(QContextMenuEvent *event)
{
    // The note menu opens at the pointer for right clicks that reach the window itself.
    PopupMenu->popup(event->globalPos());
    event->accept();
}

bool TAsNotForm::eventFilter(QObject *watched, QEvent *event)
{
    // Right clicks on the text area arrive through the filter on its viewport; returning true
    // keeps the text from handling them.
    if (watched == NotMemo->viewport() && event->type() == QEvent::ContextMenu) {
        PopupMenu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lorvan::tray
