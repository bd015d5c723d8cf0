/*
 * Writes label test data straight into KART, SABLON and ALANLAR through prepared statements on the
 * caller's transaction. insertLabelCards adds named cards that carry a selection flag, and
 * cardNames makes numbered names for it. insertTemplate adds one template row and one ALANLAR row
 * per item. labelItem and nameAndSayin build those items. Unlike the card list fixture, these
 * inserters only return false on the first failing execute without failing the test, and they
 * finish with commitRetaining rather than commit.
 */
#pragma once

// Cards chosen for labels and stored templates, written straight into a test database.

#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QList>
#include <QString>

namespace lorvan::test {

// One card per name: ADI holds the name (the trigger copies it to ADI_SOYADI), SEC the flag.
inline bool insertLabelCards(db::Transaction *tra, int firstId, const QStringList &names, const QString &sec,
                             const QString &isIl = QString())
{
    db::Statement insert(tra,
                         QStringLiteral("INSERT INTO KART (KART_ID, ADI, SEC, IS_IL) VALUES (:ID, :ADI, :SEC, :IL)"));
    for (int i = 0; i < names.size(); ++i) {
        // Ids run consecutively from firstId, so callers choose ranges that do not overlap.
        insert.setParam(QStringLiteral("ID"), firstId + i);
        insert.setParam(QStringLiteral("ADI"), names.at(i));
        // A null sec, and the default isIl, store NULL; an empty but non-null string is stored as
        // an empty value.
        insert.setParam(QStringLiteral("SEC"), sec.isNull() ? QVariant() : QVariant(sec));
        insert.setParam(QStringLiteral("IL"), isIl.isNull() ? QVariant() : QVariant(isIl));
        if (!insert.execute())
            return false;
    }
    return tra->commitRetaining().ok();
}

inline QStringList cardNames(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// A SABLON row and its ALANLAR rows with keys of the caller's choosing.
inline bool insertTemplate(db::Transaction *tra, const labels::LabelTemplate &t,
                           const QList<labels::TemplateItem> &items)
{
    db::Statement sablon(
        tra,
        QStringLiteral(
            "INSERT INTO SABLON (SABLON_ID, SABLON_ADI, SOL_BOSLUK, SAG_BOSLUK, UST_BOSLUK, ALT_BOSLUK, SAYFA_ENI, "
            "SAYFA_BOYU, ETIKET_ENI, ETIKET_BOYU, YATAY_MESAFE, DIKEY_MESAFE, KOLON_SAYISI) VALUES (:ID, :AD, :SOL, "
            ":SAG, :UST, :ALT, :EN, :BOY, :EEN, :EBOY, :YM, :DM, :KS)"));
    sablon.setParam(QStringLiteral("ID"), t.id);
    sablon.setParam(QStringLiteral("AD"), t.name);
    sablon.setParam(QStringLiteral("SOL"), t.leftMargin);
    sablon.setParam(QStringLiteral("SAG"), t.rightMargin);
    sablon.setParam(QStringLiteral("UST"), t.topMargin);
    sablon.setParam(QStringLiteral("ALT"), t.bottomMargin);
    sablon.setParam(QStringLiteral("EN"), t.pageWidth);
    sablon.setParam(QStringLiteral("BOY"), t.pageHeight);
    sablon.setParam(QStringLiteral("EEN"), t.labelWidth);
    sablon.setParam(QStringLiteral("EBOY"), t.labelHeight);
    sablon.setParam(QStringLiteral("YM"), t.horizontalGap);
    sablon.setParam(QStringLiteral("DM"), t.verticalGap);
    sablon.setParam(QStringLiteral("KS"), t.columnCount);
    if (!sablon.execute())
        return false;
    db::Statement alan(
        tra,
        QStringLiteral(
            "INSERT INTO ALANLAR (ALANLAR_ID, SABLON_ID, SABLON_ADI, DURUM, SOL, UST, EN, BOY, FONT_SIZE, ALAN_ADI, KOYU, "
            "ITALIK) VALUES (:ID, :SID, :AD, :DURUM, :SOL, :UST, :EN, :BOY, :FS, :ALAN, :KOYU, :ITALIK)"));
    for (int i = 0; i < items.size(); ++i) {
        const labels::TemplateItem &item = items.at(i);
        // Item ids are the template id times 100 plus the item's position, so template 7's third
        // item gets 702. They stay unique only while each template has fewer than 100 items.
        alan.setParam(QStringLiteral("ID"), t.id * 100 + i);
        alan.setParam(QStringLiteral("SID"), t.id);
        // Every item row repeats the template's name alongside its SABLON_ID.
        alan.setParam(QStringLiteral("AD"), t.name);
        alan.setParam(QStringLiteral("DURUM"), item.durum());
        alan.setParam(QStringLiteral("SOL"), item.left);
        alan.setParam(QStringLiteral("UST"), item.top);
        alan.setParam(QStringLiteral("EN"), item.width);
        alan.setParam(QStringLiteral("BOY"), item.height);
        alan.setParam(QStringLiteral("FS"), item.fontSize);
        alan.setParam(QStringLiteral("ALAN"), item.text);
        // Bold and italic are stored as the integers 1 and 0.
        alan.setParam(QStringLiteral("KOYU"), item.bold ? 1 : 0);
        alan.setParam(QStringLiteral("ITALIK"), item.italic ? 1 : 0);
        if (!alan.execute())
            return false;
    }
    return tra->commitRetaining().ok();
}

inline labels::TemplateItem labelItem(labels::TemplateItem::Kind kind, const QString &text, double left, double top)
{
    labels::TemplateItem item;
    item.kind = kind;
    item.text = text;
    item.left = left;
    item.top = top;
    // Every item gets the same 150 by 20 box and font size 10; only the kind, text and position
    // vary.
    item.width = 150;
    item.height = 20;
    item.fontSize = 10;
    return item;
}

// The default sheet with the card's name and a fixed "Sayın" under it.
inline constexpr double kNameLeftPx = 19;
// The name is placed at top 8 and "Sayın" at top 40, both at left 19, so "Sayın" sits below the
// name in the same column.
inline constexpr double kNameTopPx = 8;
inline constexpr double kSayinTopPx = 40;

inline QList<labels::TemplateItem> nameAndSayin()
{
    // The fixed text comes first in the list, so insertTemplate gives it the id ending in 00 and
    // the name field the id ending in 01.
    return {labelItem(labels::TemplateItem::Kind::CustomText, QStringLiteral("Sayın"), kNameLeftPx, kSayinTopPx),
            labelItem(labels::TemplateItem::Kind::CardField, QStringLiteral("ADI_SOYADI"), kNameLeftPx, kNameTopPx)};
}

} // namespace lorvan::test
