#pragma once

#include "core/labels/TemplateItem.h"

#include <QColor>
#include <QLabel>

class QMenu;

namespace lorvan::app {

// One text box on the wizard's design surface: a card field or a custom text, framed, with its
// own font size, bold and italic. Its geometry in the surface is its place in design pixels.
// It only reports the mouse; the wizard decides what selecting and dragging do.
class DesignItem : public QLabel {
    Q_OBJECT
public:
    using Kind = labels::TemplateItem::Kind;

    static QColor idleColour() { return QColor(192, 192, 192); }
    static QColor selectedColour() { return QColor(255, 0, 0); }

    DesignItem(Kind kind, const QString &text, int identity, QWidget *surface);

    Kind kind() const { return m_kind; }
    bool isCustomText() const { return m_kind == Kind::CustomText; }
    // No other item of the same wizard run holds it.
    int identity() const { return m_identity; }

    // The item's own style, kept for the template; the font family and colour also show here.
    const labels::TemplateItem &style() const { return m_style; }
    void setStyle(const QString &fontFamily, int colour, labels::TemplateItem::Align align,
                  labels::TemplateItem::Fit fit, int minimumFontSize);

    int fontSize() const { return m_fontSize; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    void setFontSize(int points);
    void setBold(bool bold);
    void setItalic(bool italic);

    QColor background() const { return m_background; }
    void setBackground(const QColor &colour);

    // Height of one line of the text in the item's font, frame included.
    int oneLineHeight() const;
    // Custom texts take the size of their text.
    void fitToText();

    // Custom texts carry the menu "Özel Metni Değiştir" / "Özel Metni Sil"; card fields have none.
    QMenu *contextMenu() const { return m_menu; }
    void setContextMenu(QMenu *menu) { m_menu = menu; }

    // The item as a template stores it: kind, text, place and size in design pixels, font.
    virtual labels::TemplateItem toTemplateItem() const;
    // Takes over everything a template stores of an item of the same kind (undo, paste).
    virtual void applyTemplateItem(const labels::TemplateItem &item);

    // Place and size in design pixels, fractions kept (arrow keys move by a tenth of a millimetre).
    // The widget shows it rounded and scaled by the zoom. A widget moved straight from outside
    // (without setDesignRect) counts as placed where it stands.
    QRectF designRect() const;
    void setDesignRect(const QRectF &rect);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void pressed(lorvan::app::DesignItem *item, QPoint positionInItem);
    // A press with Ctrl held: the item joins or leaves the selection.
    void togglePressed(lorvan::app::DesignItem *item);
    void moved(lorvan::app::DesignItem *item, QPoint positionInItem);
    void released(lorvan::app::DesignItem *item);

protected:
    void setKind(Kind kind) { m_kind = kind; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyFont();
    void applyLook();
    void showDesignRect();
    QFont unzoomedFont() const;

    Kind m_kind;
    int m_identity;
    int m_fontSize = 8;
    bool m_bold = false;
    bool m_italic = false;
    QColor m_background = idleColour();
    QMenu *m_menu = nullptr;
    // Only the style members are used: family, colour, alignment, fit, minimum size.
    labels::TemplateItem m_style;
    QString m_defaultFamily; // the window's, shown while the item has no family of its own
    double m_zoom = 1.0;
    QRectF m_designRect;
    QRect m_shownRect; // the widget geometry m_designRect was last shown at
};

} // namespace lorvan::app
