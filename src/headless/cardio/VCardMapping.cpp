/*
 * Converts between a parsed VCard and a CardRecord in both directions. toRecord walks the
 * properties in order and fills card columns. Phones, mail, web, addresses and categories that
 * find no free column become "WHAT: value" lines at the end of the notes, with a warning. The
 * person/firm flag comes from KIND, X-ABSHOWAS or a card with only an organisation. fromRecord
 * builds the properties for a chosen version, escaping every text value, and the columns of
 * extraColumns travel as X-LORVAN- properties both ways.
 */
#include "headless/cardio/VCardMapping.h"

#include <QDate>

namespace lorvan::cardio {

namespace {

// Parts are trimmed and blank ones dropped: {" A ", "", "B"} with ", " gives "A, B", and all-blank
// parts give "".
QString joinNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(separator);
}

// Puts a value into the first free column of a list; false when all are taken.
bool putFirstFree(CardRecord &r, const QStringList &columns, const QString &value)
{
    // Columns are tried in list order; the first for which has() is false takes the value.
    for (const QString &c : columns)
        if (!r.has(c)) {
            r.set(c, value);
            return true;
        }
    return false;
}

void overflow(CardRecord &r, const QString &what, const QString &value, QStringList &extraLines)
{
    // The line goes to extraLines, which toRecord appends to the notes; the warning names the same
    // value.
    extraLines << what + QStringLiteral(": ") + value;
    r.warnings << QStringLiteral("%1 \"%2\" için yer yok; notlara eklendi.").arg(what, value);
}

void takePhone(CardRecord &r, const VCardProperty &p, QStringList &extra)
{
    const QString number = p.text().trimmed();
    if (number.isEmpty())
        return;
    QStringList columns;
    // FAX wins over CELL/MOBILE, which win over HOME and then WORK, so "TYPE=WORK,FAX" lands in
    // FAKS. An untyped number tries both mobiles, both work phones and then the home phone. A
    // third CELL number, with both mobile columns taken, goes to the notes as "TEL: …".
    if (p.hasType(QStringLiteral("FAX")))
        columns = {QStringLiteral("FAKS")};
    else if (p.hasType(QStringLiteral("CELL")) || p.hasType(QStringLiteral("MOBILE")))
        columns = {QStringLiteral("CEP_TEL_1"), QStringLiteral("CEP_TEL_2")};
    else if (p.hasType(QStringLiteral("HOME")))
        columns = {QStringLiteral("EV_TEL")};
    else if (p.hasType(QStringLiteral("WORK")))
        columns = {QStringLiteral("IS_TEL_1"), QStringLiteral("IS_TEL_2")};
    else
        columns = {QStringLiteral("CEP_TEL_1"), QStringLiteral("CEP_TEL_2"), QStringLiteral("IS_TEL_1"),
                   QStringLiteral("IS_TEL_2"), QStringLiteral("EV_TEL")};
    QString value = number;
    // A 4.0 "tel:" URI keeps only the number after the scheme.
    if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        value = value.mid(4);
    if (!putFirstFree(r, columns, value))
        overflow(r, QStringLiteral("TEL"), value, extra);
}

void takeAddress(CardRecord &r, const VCardProperty &p, QStringList &extra)
{
    const QStringList c = p.components(); // pobox; extended; street; locality; region; code; country
    auto part = [&c](int i) { return c.value(i).trimmed(); };
    // An address whose parts are all blank is ignored.
    if (joinNonEmpty(c, QString()).isEmpty())
        return;
    const bool home = p.hasType(QStringLiteral("HOME"));
    const bool work = p.hasType(QStringLiteral("WORK"));
    QString prefix;
    // A WORK address goes to IS_. An untyped address also goes to IS_ while neither IS_ADRES_1 nor
    // IS_IL holds a value; HOME or a later untyped address goes to EV_.
    if (work || (!home && !r.has(QStringLiteral("IS_ADRES_1")) && !r.has(QStringLiteral("IS_IL"))))
        prefix = QStringLiteral("IS_");
    else
        prefix = QStringLiteral("EV_");
    // If any one column of the chosen kind is filled, the whole address goes to the notes, joined
    // with ", ", instead of mixing two addresses.
    const bool taken = r.has(prefix + QStringLiteral("ADRES_1")) || r.has(prefix + QStringLiteral("ADRES_2"))
                       || r.has(prefix + QStringLiteral("IL")) || r.has(prefix + QStringLiteral("ILCE"))
                       || r.has(prefix + QStringLiteral("POSTA_KODU"));
    if (taken) {
        overflow(r, QStringLiteral("ADR"), joinNonEmpty(c, QStringLiteral(", ")), extra);
        return;
    }
    QString street = part(2);
    // A post office box goes before the street on line one.
    if (!part(0).isEmpty())
        street = joinNonEmpty({part(0), street}, QStringLiteral(" "));
    QString second = part(1);
    const QString country = part(6);
    const bool domestic = country.isEmpty() || country.compare(QStringLiteral("Türkiye"), Qt::CaseInsensitive) == 0
                          || country.compare(QStringLiteral("Turkey"), Qt::CaseInsensitive) == 0
                          || country.compare(QStringLiteral("TR"), Qt::CaseInsensitive) == 0;
    // A foreign country is appended to the second line; an empty country, Türkiye, Turkey or TR is
    // dropped.
    if (!domestic)
        second = joinNonEmpty({second, country}, QStringLiteral(", "));
    r.set(prefix + QStringLiteral("ADRES_1"), street);
    r.set(prefix + QStringLiteral("ADRES_2"), second);
    // With a region, IL gets the region and ILCE the locality. Without one, the locality is the
    // city, which matches how fromRecord writes a city with no district.
    if (part(4).isEmpty()) {
        r.set(prefix + QStringLiteral("IL"), part(3));
    } else {
        r.set(prefix + QStringLiteral("IL"), part(4));
        r.set(prefix + QStringLiteral("ILCE"), part(3));
    }
    r.set(prefix + QStringLiteral("POSTA_KODU"), part(5));
}

QByteArray photoBytes(const VCardProperty &p, CardRecord &r)
{
    if (p.isBinary)
        return p.binary;
    const QString value = p.value.trimmed();
    // 4.0: "data:image/jpeg;base64,/9j/…"
    if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        // Only a data URI whose media part ends in ";base64" is decoded. Any other non-empty
        // value, such as a web address, gets a warning and is not taken.
        if (comma > 0 && value.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return QByteArray::fromBase64(value.mid(comma + 1).toLatin1());
    }
    if (!value.isEmpty())
        r.warnings << QStringLiteral("Resim bir adreste duruyor (%1); alınmadı.").arg(value.left(80));
    return {};
}

} // namespace

// These columns have no standard vCard property. They are written and read as X-LORVAN-<column>,
// and toRecord ignores any other X-LORVAN- name.
const QStringList &VCardMapping::extraColumns()
{
    static const QStringList columns = {
        QStringLiteral("IS_DAHILI_1"), QStringLiteral("IS_DAHILI_2"), QStringLiteral("OZEL_KOD_1"),
        QStringLiteral("OZEL_KOD_2"),  QStringLiteral("OZEL_KOD_3"),  QStringLiteral("VERGI_DAIRESI"),
        QStringLiteral("VERGI_NO"),    QStringLiteral("BANKA_1"),     QStringLiteral("BANKA_2"),
        QStringLiteral("HESAP_NO_1"),  QStringLiteral("HESAP_NO_2"),  QStringLiteral("SICIL_NO"),
        QStringLiteral("DOGUM_YERI"),  QStringLiteral("BAGKUR"),      QStringLiteral("SSK"),
        QStringLiteral("TCKIMLIK"),    QStringLiteral("ISTIHBARAT")};
    return columns;
}

QDate VCardMapping::parseDate(const QString &text)
{
    QString t = text.trimmed();
    const qsizetype tPos = t.indexOf(QLatin1Char('T'));
    // A time part after "T" is cut; a "T" in first place is left, so that text fails both formats.
    if (tPos > 0)
        t = t.left(tPos);
    // Both the dashed and the basic form are read, which covers what fromRecord writes for each
    // version. Other forms give an invalid date, and toRecord moves the text to the notes.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

// The type is known by the first bytes; an empty or unknown array gives "".
QString VCardMapping::imageType(const QByteArray &b)
{
    if (b.startsWith("\xFF\xD8"))
        return QStringLiteral("JPEG");
    if (b.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    if (b.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (b.startsWith("BM"))
        return QStringLiteral("BMP");
    return {};
}

CardRecord VCardMapping::toRecord(const VCard &card)
{
    CardRecord r;
    r.sourceLine = card.line;
    // Parse problems start the card's warnings.
    r.warnings = card.problems;
    QStringList extra; // lines added to the notes
    QStringList notes;
    bool firm = false;
    QString formatted;
    for (const VCardProperty &p : card.properties) {
        const QString &name = p.name;
        if (name == QLatin1String("N")) {
            // Family name and suffix make SOYADI; prefix, given and additional names make ADI,
            // with blanks dropped.
            const QStringList c = p.components(); // family; given; additional; prefix; suffix
            r.set(QStringLiteral("SOYADI"), joinNonEmpty({c.value(0), c.value(4)}, QStringLiteral(" ")));
            r.set(QStringLiteral("ADI"), joinNonEmpty({c.value(3), c.value(1), c.value(2)}, QStringLiteral(" ")));
        } else if (name == QLatin1String("FN")) {
            // FN is kept aside: it only fills ADI after the loop when N gave no name.
            formatted = p.text().trimmed();
        } else if (name == QLatin1String("ORG")) {
            r.set(QStringLiteral("UNVANI"), joinNonEmpty(p.components(), QStringLiteral(", ")));
        } else if (name == QLatin1String("TITLE")) {
            r.set(QStringLiteral("KARIYER"), p.text().trimmed());
        } else if (name == QLatin1String("ROLE")) {
            r.set(QStringLiteral("MESLEGI"), p.text().trimmed());
        } else if (name == QLatin1String("NICKNAME")) {
            r.set(QStringLiteral("NICK_NAME"), joinNonEmpty(p.list(), QStringLiteral(", ")));
        } else if (name == QLatin1String("TEL")) {
            takePhone(r, p, extra);
        } else if (name == QLatin1String("EMAIL")) {
            const QString mail = p.text().trimmed();
            // A second EMAIL, once MAIL holds one, goes to the notes.
            if (!mail.isEmpty() && !putFirstFree(r, {QStringLiteral("MAIL")}, mail))
                overflow(r, QStringLiteral("EMAIL"), mail, extra);
        } else if (name == QLatin1String("URL")) {
            // Written escaped like a text: readers split an unescaped comma into a list.
            const QString url = p.text().trimmed();
            if (!url.isEmpty() && !putFirstFree(r, {QStringLiteral("WEB")}, url))
                overflow(r, QStringLiteral("URL"), url, extra);
        } else if (name == QLatin1String("ADR")) {
            takeAddress(r, p, extra);
        } else if (name == QLatin1String("BDAY")) {
            // An unreadable but non-empty birthday is kept as a "BDAY: …" note line.
            const QDate d = parseDate(p.text());
            if (d.isValid())
                r.set(QStringLiteral("DOGUM_TARIHI"), d);
            else if (!p.text().trimmed().isEmpty())
                overflow(r, QStringLiteral("BDAY"), p.text().trimmed(), extra);
        } else if (name == QLatin1String("NOTE")) {
            notes << p.text();
        } else if (name == QLatin1String("PHOTO")) {
            // photoBytes may add a warning; empty bytes leave KART_RESMI unset.
            const QByteArray bytes = photoBytes(p, r);
            if (!bytes.isEmpty())
                r.set(QStringLiteral("KART_RESMI"), bytes);
        } else if (name == QLatin1String("CATEGORIES")) {
            const QStringList groups = p.list();
            QStringList rest;
            // The first non-blank category becomes GRUP unless GRUP is already set. Later ones
            // equal to GRUP are dropped, and the rest go to the notes as one "CATEGORIES: a, b"
            // line.
            for (const QString &g : groups) {
                if (g.trimmed().isEmpty())
                    continue;
                if (!r.has(QStringLiteral("GRUP")))
                    r.set(QStringLiteral("GRUP"), g.trimmed());
                else if (g.trimmed() != r.text(QStringLiteral("GRUP")))
                    rest << g.trimmed();
            }
            if (!rest.isEmpty())
                overflow(r, QStringLiteral("CATEGORIES"), rest.join(QStringLiteral(", ")), extra);
        } else if (name == QLatin1String("KIND")) {
            // KIND and X-ABSHOWAS both assign the flag, so the last of them in the card decides; a
            // later "KIND:individual" clears an earlier org.
            firm = p.text().trimmed().compare(QStringLiteral("org"), Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("X-ABSHOWAS")) {
            firm = p.text().trimmed().compare(QStringLiteral("COMPANY"), Qt::CaseInsensitive) == 0;
        } else if (name.startsWith(QLatin1String("X-LORVAN-"))) {
            // "X-LORVAN-" has nine characters; the rest of the name is the column.
            const QString column = name.mid(9);
            if (extraColumns().contains(column))
                r.set(column, p.text());
        }
    }
    // FN fills ADI only when N gave no name and FN differs from the organisation. An organisation
    // card whose FN repeats ORG gets no ADI here, and with no name the next step marks it F.
    if (!r.has(QStringLiteral("ADI")) && !r.has(QStringLiteral("SOYADI")) && !formatted.isEmpty()
        && formatted != r.text(QStringLiteral("UNVANI")))
        r.set(QStringLiteral("ADI"), formatted);
    if (!r.has(QStringLiteral("ADI")) && !r.has(QStringLiteral("SOYADI")) && r.has(QStringLiteral("UNVANI")))
        firm = true;
    // FIRMA_SAHIS is always set, to F or S.
    r.set(QStringLiteral("FIRMA_SAHIS"), firm ? QStringLiteral("F") : QStringLiteral("S"));
    QString allNotes = notes.join(QLatin1Char('\n'));
    if (!extra.isEmpty())
        allNotes = joinNonEmpty({allNotes, extra.join(QLatin1Char('\n'))}, QStringLiteral("\n"));
    r.set(QStringLiteral("NOTLAR"), allNotes);
    return r;
}

namespace {

VCardProperty textProperty(const QString &name, const QString &value, const QList<QPair<QString, QString>> &params = {})
{
    VCardProperty p;
    p.name = name;
    p.params = params;
    p.value = escapeVCardText(value);
    return p;
}

VCardProperty structured(const QString &name, const QStringList &parts,
                         const QList<QPair<QString, QString>> &params = {})
{
    VCardProperty p;
    p.name = name;
    p.params = params;
    QStringList escaped;
    for (const QString &part : parts)
        escaped << escapeVCardText(part);
    p.value = escaped.join(QLatin1Char(';'));
    return p;
}

// There is one TYPE entry per name, lower case for 4.0 and upper case otherwise; hasType reads
// either case.
QList<QPair<QString, QString>> types(VCardMapping::Version v, const QStringList &names)
{
    QList<QPair<QString, QString>> out;
    for (const QString &n : names)
        out.append({QStringLiteral("TYPE"), v == VCardMapping::Version::V40 ? n.toLower() : n.toUpper()});
    return out;
}

} // namespace

QList<VCardProperty> VCardMapping::fromRecord(const CardRecord &r, Version v)
{
    QList<VCardProperty> out;
    const bool firm = r.text(QStringLiteral("FIRMA_SAHIS")) == QLatin1String("F");
    // The firm marker is KIND:org in 4.0 and X-ABSHOWAS:COMPANY in 3.0; a 2.1 card carries
    // neither.
    if (v == Version::V40 && firm)
        out << textProperty(QStringLiteral("KIND"), QStringLiteral("org"));
    // N is always written with five components, the last three empty.
    out << structured(QStringLiteral("N"), {r.text(QStringLiteral("SOYADI")), r.text(QStringLiteral("ADI")), QString(),
                                            QString(), QString()});
    out << textProperty(QStringLiteral("FN"), r.label() == QLatin1String("(adsız)") ? QString() : r.label());
    if (v == Version::V30 && firm)
        out << textProperty(QStringLiteral("X-ABSHOWAS"), QStringLiteral("COMPANY"));
    // Emits a text property only for a column that has a value.
    auto simple = [&](const QString &column, const QString &name) {
        if (r.has(column))
            out << textProperty(name, r.text(column));
    };
    if (r.has(QStringLiteral("UNVANI")))
        out << structured(QStringLiteral("ORG"), {r.text(QStringLiteral("UNVANI"))});
    simple(QStringLiteral("KARIYER"), QStringLiteral("TITLE"));
    simple(QStringLiteral("MESLEGI"), QStringLiteral("ROLE"));
    simple(QStringLiteral("NICK_NAME"), QStringLiteral("NICKNAME"));
    const struct {
        const char *column;
        QStringList type;
    } phones[] = {{"IS_TEL_1", {QStringLiteral("WORK"), QStringLiteral("VOICE")}},
                  {"IS_TEL_2", {QStringLiteral("WORK"), QStringLiteral("VOICE")}},
                  {"CEP_TEL_1", {QStringLiteral("CELL")}},
                  {"CEP_TEL_2", {QStringLiteral("CELL")}},
                  {"EV_TEL", {QStringLiteral("HOME"), QStringLiteral("VOICE")}},
                  {"FAKS", {QStringLiteral("WORK"), QStringLiteral("FAX")}}};
    // Phones are written in the table's fixed order, each with its types.
    for (const auto &phone : phones) {
        const QString column = QString::fromLatin1(phone.column);
        if (r.has(column))
            out << textProperty(QStringLiteral("TEL"), r.text(column), types(v, phone.type));
    }
    if (r.has(QStringLiteral("MAIL")))
        out << textProperty(QStringLiteral("EMAIL"), r.text(QStringLiteral("MAIL")),
                            types(v, {QStringLiteral("INTERNET")}).mid(v == Version::V40 ? 1 : 0));
    simple(QStringLiteral("WEB"), QStringLiteral("URL"));
    for (const QString &prefix : {QStringLiteral("IS_"), QStringLiteral("EV_")}) {
        // Components follow vCard order: empty post office box, ADRES_2 as extended, ADRES_1 as
        // street, ILCE as locality, IL as region, the postal code, and an empty country.
        const QStringList parts = {QString(),
                                   r.text(prefix + QStringLiteral("ADRES_2")),
                                   r.text(prefix + QStringLiteral("ADRES_1")),
                                   r.text(prefix + QStringLiteral("ILCE")),
                                   r.text(prefix + QStringLiteral("IL")),
                                   r.text(prefix + QStringLiteral("POSTA_KODU")),
                                   QString()};
        if (joinNonEmpty(parts, QString()).isEmpty())
            continue;
        // Without a district the city is the locality, as most programs write it.
        QStringList written = parts;
        // Without a district the city moves to the locality; takeAddress reads it back into IL
        // because the region is then empty.
        if (written.at(3).trimmed().isEmpty()) {
            written[3] = written.at(4);
            written[4].clear();
        }
        out << structured(QStringLiteral("ADR"), written,
                          types(v, {prefix == QLatin1String("IS_") ? QStringLiteral("WORK") : QStringLiteral("HOME")}));
    }
    if (r.has(QStringLiteral("DOGUM_TARIHI"))) {
        const QDate d = r.fields.value(QStringLiteral("DOGUM_TARIHI")).toDate();
        // 4.0 gets the basic form and older versions the dashed one; parseDate reads both.
        out << textProperty(QStringLiteral("BDAY"),
                            d.toString(v == Version::V40 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd")));
    }
    simple(QStringLiteral("NOTLAR"), QStringLiteral("NOTE"));
    if (r.has(QStringLiteral("GRUP")))
        out << textProperty(QStringLiteral("CATEGORIES"), r.text(QStringLiteral("GRUP")));
    if (r.has(QStringLiteral("KART_RESMI"))) {
        const QByteArray bytes = r.fields.value(QStringLiteral("KART_RESMI")).toByteArray();
        const QString type = imageType(bytes);
        VCardProperty p;
        p.name = QStringLiteral("PHOTO");
        // 4.0 embeds the picture as a data URI with its image type, or application/octet-stream
        // when the type is unknown. Older versions carry raw bytes with ENCODING=b, plus a TYPE
        // only when it is known.
        if (v == Version::V40) {
            const QString mime =
                type.isEmpty() ? QStringLiteral("application/octet-stream") : QStringLiteral("image/") + type.toLower();
            p.value = QStringLiteral("data:%1;base64,").arg(mime) + QString::fromLatin1(bytes.toBase64());
        } else {
            p.params.append({QStringLiteral("ENCODING"), QStringLiteral("b")});
            if (!type.isEmpty())
                p.params.append({QStringLiteral("TYPE"), type});
            p.binary = bytes;
            p.isBinary = true;
        }
        out << p;
    }
    // Every extra column with a value becomes X-LORVAN-<column>.
    for (const QString &column : extraColumns())
        if (r.has(column))
            out << textProperty(QStringLiteral("X-LORVAN-") + column, r.text(column));
    return out;
}

} // namespace lorvan::cardio
