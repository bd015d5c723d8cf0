#include "app/labels/LabelDesignArea.h"

#include "app/labels/CentimetreRuler.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace lorvan::app {

LabelDesignArea::LabelDesignArea(QWidget *parent) : QWidget(parent)
{
    m_topRuler = new CentimetreRuler(Qt::Horizontal, this);
    m_topRuler->setObjectName(QStringLiteral("UstCetvel"));
    m_leftRuler = new CentimetreRuler(Qt::Vertical, this);
    m_leftRuler->setObjectName(QStringLiteral("SolCetvel"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("EtiketAlani"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(128, 128, 128); }"));

    // The canvas is what scrolls; the surface sits at its top-left corner.
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("EtiketTuvali"));
    m_canvas->setStyleSheet(QStringLiteral("#EtiketTuvali { background: rgb(128, 128, 128); }"));
    m_surface = new QWidget(m_canvas);
    m_surface->setObjectName(QStringLiteral("EtiketYuzeyi"));
    m_surface->setAttribute(Qt::WA_StyledBackground);
    m_surface->setStyleSheet(QStringLiteral("#EtiketYuzeyi { background: white; }"));
    m_surface->move(0, 0);
    m_scroll->setWidget(m_canvas);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addItem(new QSpacerItem(CentimetreRuler::kThickness, CentimetreRuler::kThickness), 0, 0);
    grid->addWidget(m_topRuler, 0, 1);
    grid->addWidget(m_leftRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);

    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_topRuler, &CentimetreRuler::setScrollOffset);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_leftRuler, &CentimetreRuler::setScrollOffset);
}

void LabelDesignArea::setPixelsPerMillimetre(double pixels)
{
    m_topRuler->setPixelsPerCentimetre(pixels * 10.0);
    m_leftRuler->setPixelsPerCentimetre(pixels * 10.0);
}

void LabelDesignArea::setSurfaceSize(QSize size)
{
    // Negative sizes of a nonsense template draw as nothing rather than failing.
    size = size.expandedTo(QSize(0, 0)).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    m_surface->setGeometry(QRect(QPoint(0, 0), size));
    // Room around the surface for items placed beyond its edges.
    m_canvas->resize(size.width() + 200 > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : size.width() + 200,
                     size.height() + 200 > QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : size.height() + 200);
}

void LabelDesignArea::setMarkers(double leftMillimetres, double topMillimetres)
{
    m_topRuler->setMarker(leftMillimetres / 10.0);
    m_leftRuler->setMarker(topMillimetres / 10.0);
}

} // namespace lorvan::app
