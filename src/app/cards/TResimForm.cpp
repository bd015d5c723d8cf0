/*
 * Shows one picture at its natural size. The label sits unframed in a scroll area with no margins.
 * The constructor passes a null image, so the window starts at its minimum size. setPicture stores
 * the image, fixes the label to the picture's size, then sizes the window to fit and centres it.
 */
#include "app/cards/TResimForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace lorvan::app {

TResimForm::TResimForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_label(new QLabel),
      m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("ResimForm"));
    setWindowTitle(QStringLiteral("Gerçek Boyut"));
    // With this attribute off, closing only hides the dialog, so a form on the stack or one that
    // is reused is not deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_label->setObjectName(QStringLiteral("ResimImage"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("ResimScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_label);
    // Because the label keeps its fixed natural size, a large picture is scrolled rather than
    // squeezed.
    m_scroll->setWidgetResizable(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll);
    setPicture({});
}

void TResimForm::setPicture(const QImage &image)
{
    m_image = image;
    m_label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // No picture: the smallest window there is, its caption and close box only.
    const QSize natural = image.isNull() ? QSize(1, 1) : image.size();
    m_label->setFixedSize(natural);

    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // When there is no screen, a 1024x768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize client = natural;
    // For a 3000x500 picture, a 1920x1040 area and 16-pixel bars, the client size becomes
    // min(3016,1920) by min(516,1040), which is 1920x516.
    if (client.width() > available.width() || client.height() > available.height()) {
        // Too large for the screen: as large as it can be, the rest reached by scrolling.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        client = QSize(std::min(natural.width() + bar, available.width()),
                       std::min(natural.height() + bar, available.height()));
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        // When the picture fits, the bars stay off so the client area is exactly the picture.
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setFixedSize(client);
    QRect frame(QPoint(0, 0), client);
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

} // namespace lorvan::app
