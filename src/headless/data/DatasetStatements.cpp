/*
 * Builds the five statement texts of a table's editable dataset from the table name, its key and
 * two column lists. It also holds those lists for the program's tables. build copies the lists in
 * the order given, so the insert and update texts follow the insert lists (mostly alphabetical)
 * and refresh follows the table's own column order. Callers pair a table's Insert list with its
 * InOrder list.
 */
#include "headless/data/DatasetStatements.h"

namespace lorvan::app {

namespace {

// Empty parts are skipped, so doubled blanks where literals join give no empty column names.
QStringList words(const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

} // namespace

DatasetStatements DatasetStatements::build(const QString &table, const QString &key, const QStringList &insertColumns,
                                           const QStringList &refreshColumns)
{
    DatasetStatements s;
    s.select = QStringLiteral("select * from ") + table;

    QStringList params;
    // Each column becomes a parameter of the same name. For example, columns GRUP_ADI, GRUP_ID
    // give "(GRUP_ADI, GRUP_ID)" and "(:GRUP_ADI, :GRUP_ID)".
    for (const QString &c : insertColumns)
        params << QLatin1Char(':') + c;
    s.insert = QStringList{QStringLiteral("insert into ") + table,
                           QStringLiteral("  (") + insertColumns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           QStringLiteral("values"),
                           QStringLiteral("  (") + params.join(QStringLiteral(", ")) + QLatin1Char(')')}
                   .join(QLatin1Char('\n'));

    QStringList modify{QStringLiteral("update ") + table, QStringLiteral("set")};
    // Every insert column is set on its own line, with a comma after each but the last. When the
    // key is in the insert list, the update sets the key too.
    for (int i = 0; i < insertColumns.size(); ++i) {
        const QString &c = insertColumns[i];
        modify << QStringLiteral("  ") + c + QStringLiteral(" = :") + c
                      + (i + 1 < insertColumns.size() ? QStringLiteral(",") : QString());
    }
    // The row is found by the key's old value, e.g. "GRUP_ID = :OLD_GRUP_ID", so an update that
    // changes the key still finds the row.
    modify << QStringLiteral("where") << QStringLiteral("  ") + key + QStringLiteral(" = :OLD_") + key;
    s.modify = modify.join(QLatin1Char('\n'));

    s.remove = QStringList{QStringLiteral("delete from ") + table, QStringLiteral("where"),
                           QStringLiteral("  ") + key + QStringLiteral(" = :OLD_") + key}
                   .join(QLatin1Char('\n'));

    // The first line keeps its trailing blank, and so does the "from" line. Refresh finds the row
    // by the key's current value (":GRUP_ID"), not the old one.
    QStringList refresh{QStringLiteral("Select ")};
    for (int i = 0; i < refreshColumns.size(); ++i)
        refresh << QStringLiteral("  ") + refreshColumns[i]
                       + (i + 1 < refreshColumns.size() ? QStringLiteral(",") : QString());
    refresh << QStringLiteral("from ") + table + QLatin1Char(' ') << QStringLiteral("where")
            << QStringLiteral("  ") + key + QStringLiteral(" = :") + key;
    s.refresh = refresh.join(QLatin1Char('\n'));
    return s;
}

namespace columns {

QStringList kartInsert(bool withSec)
{
    QStringList list =
        words("ADI ADI_SOYADI BAGKUR BANKA_1 BANKA_2 CEP_TEL_1 CEP_TEL_2 DOGUM_TARIHI DOGUM_YERI EV_ADRES_1 "
              "EV_ADRES_2 EV_IL EV_ILCE EV_POSTA_KODU EV_TEL FAKS FIRMA_SAHIS GRUP HESAP_NO_1 HESAP_NO_2 "
              "IS_ADRES_1 IS_ADRES_2 IS_DAHILI_1 IS_DAHILI_2 IS_IL IS_ILCE IS_POSTA_KODU IS_TEL_1 IS_TEL_2 "
              "ISTIHBARAT KARIYER KART_ID KART_RESMI KAYIT_TARIHI MAIL MESLEGI NICK_NAME NOTLAR OZEL_KOD_1 "
              "OZEL_KOD_2 OZEL_KOD_3 SICIL_NO SOYADI SSK TCKIMLIK UNVANI VERGI_DAIRESI VERGI_NO WEB");
    // SEC goes just before SICIL_NO, which keeps the list alphabetical. SICIL_NO is always in the
    // list, so indexOf finds it.
    if (withSec)
        list.insert(list.indexOf(QStringLiteral("SICIL_NO")), QStringLiteral("SEC"));
    return list;
}

QStringList kartInOrder(bool withSec)
{
    QStringList list =
        words("KART_ID ADI SOYADI ADI_SOYADI UNVANI KARIYER MESLEGI GRUP OZEL_KOD_1 OZEL_KOD_2 OZEL_KOD_3 "
              "IS_ADRES_1 IS_ADRES_2 IS_IL IS_ILCE IS_TEL_1 IS_TEL_2 IS_DAHILI_1 IS_DAHILI_2 IS_POSTA_KODU FAKS "
              "WEB MAIL VERGI_DAIRESI VERGI_NO BANKA_1 BANKA_2 HESAP_NO_1 HESAP_NO_2 EV_ADRES_1 EV_ADRES_2 EV_IL "
              "EV_ILCE EV_TEL CEP_TEL_1 CEP_TEL_2 EV_POSTA_KODU SICIL_NO NICK_NAME DOGUM_YERI DOGUM_TARIHI BAGKUR "
              "SSK NOTLAR ISTIHBARAT KART_RESMI KAYIT_TARIHI FIRMA_SAHIS TCKIMLIK");
    // In table order SEC is the last column, so it is appended at the end.
    if (withSec)
        list << QStringLiteral("SEC");
    return list;
}

QStringList grupInsert() { return words("GRUP_ADI GRUP_ID"); }
// The same two GRUP columns as the insert list, in the table's own order.
QStringList grupInOrder() { return words("GRUP_ID GRUP_ADI"); }
QStringList notlarInsert() { return words("ACIKLAMA DURUM KAYIT_TARIHI KONU NOTLAR_ID"); }
QStringList notlarInOrder() { return words("NOTLAR_ID KAYIT_TARIHI DURUM ACIKLAMA KONU"); }

QStringList ajandaInsert()
{
    // The AJANDA columns in alphabetical order, for insert and update.
    return words("ACTUALFINISH ACTUALSTART AJANDA_ID CAPTION FINIS LABELCOLOR LOCATION MESSAGE OPTIONS "
                 "PARENTID RECURRENCEINDEX RECURRENCEINFO REMINDERDATE REMINDERMINUTES REMINDERRESOURCES "
                 "RESOURCEID SPORTID START1 STATE SYNCID TYPE");
}

QStringList ajandaInOrder()
{
    // The same AJANDA columns in the table's own order, used for refresh.
    return words("AJANDA_ID PARENTID TYPE START1 FINIS OPTIONS CAPTION RECURRENCEINDEX RECURRENCEINFO "
                 "RESOURCEID LOCATION MESSAGE REMINDERDATE REMINDERMINUTES STATE LABELCOLOR ACTUALSTART "
                 "ACTUALFINISH SYNCID SPORTID REMINDERRESOURCES");
}

QStringList sablonInsert()
{
    return words("ALT_BOSLUK DIKEY_MESAFE ETIKET_BOYU ETIKET_ENI KOLON_SAYISI SABLON_ADI SABLON_ID "
                 "SAG_BOSLUK SAYFA_BOYU SAYFA_ENI SOL_BOSLUK UST_BOSLUK YATAY_MESAFE");
}

QStringList sablonInOrder()
{
    return words("SABLON_ADI SOL_BOSLUK SAG_BOSLUK UST_BOSLUK ALT_BOSLUK SAYFA_ENI SAYFA_BOYU ETIKET_ENI "
                 "ETIKET_BOYU YATAY_MESAFE DIKEY_MESAFE KOLON_SAYISI SABLON_ID");
}

QStringList alanlarInsert()
{
    // The barcode columns are added at start when missing (SchemaExtensions); text items leave them NULL.
    return words("ALAN_ADI ALANLAR_ID BOY DURUM EN FONT_SIZE ITALIK KOYU SABLON_ADI SABLON_ID SOL UST")
           + words("BARKOD_ICERIK BARKOD_TURU");
}

QStringList alanlarInOrder()
{
    // In table order the barcode columns come last as well, BARKOD_TURU first.
    return words("ALANLAR_ID SABLON_ID SABLON_ADI DURUM SOL UST EN BOY FONT_SIZE ALAN_ADI KOYU ITALIK")
           + words("BARKOD_TURU BARKOD_ICERIK");
}

} // namespace columns

} // namespace lorvan::app
