#pragma once

#include <QList>
#include <QString>

namespace lorvan::app {

// One column of the card list: the KART column, its caption, its width in pixels (0: the grid's
// standard width), whether it is shown before the user changes anything, and whether the user may hide it.
struct CardColumn {
    QString field;
    QString caption;
    int width = 0;
    bool shownAtFirst = false;
    bool hideable = true;
};

// The card list's columns in their designed order.
class CardColumns {
public:
    static constexpr int StandardWidth = 100;

    static const QList<CardColumn> &all();
    // Index in all() of a field, -1 if it is not a card list column.
    static int indexOf(const QString &field);
    static int pixelWidth(const CardColumn &column) { return column.width > 0 ? column.width : StandardWidth; }

    static QString nameField() { return QStringLiteral("ADI_SOYADI"); }
    static QString kindField() { return QStringLiteral("FIRMA_SAHIS"); }
    static QString keyField() { return QStringLiteral("KART_ID"); }
};

} // namespace lorvan::app
