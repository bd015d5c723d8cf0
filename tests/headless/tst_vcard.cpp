// vCard files in and out without a database: what phones and mail programs write (2.1, 3.0, 4.0,
// folded lines, quoted-printable, old character sets, photos) read into card columns; cards written
// as 3.0 and 4.0 and read back by Python's vobject with every field equal, and by our own reader.

#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardParser.h"
#include "headless/cardio/VCardWriter.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::cardio;

using Fields = QMap<QString, QVariant>;

namespace {

// A few bytes that start like a PNG: enough for the type and for comparing bytes.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01", 20) + QByteArray(300, '\x7f');

// Parses the bytes and maps the only card to card columns. A parse error, or a count other than
// one, fails the test with the parser's message or "not one card". An empty record is then
// returned, so the caller's comparisons fail too.
CardRecord onlyCard(const QByteArray &vcf)
{
    Result<QList<VCard>> cards = VCardParser::parse(vcf);
    if (!cards || cards.value().size() != 1) {
        QTest::qFail(cards ? "not one card" : qPrintable(cards.error().message), __FILE__, __LINE__);
        return {};
    }
    return VCardMapping::toRecord(cards.value().first());
}

QJsonArray readWithVobject(const QString &file)
{
    // Runs the Python script on the written file. A non-zero exit code prints the script's error
    // output and returns an empty array, so the caller's card count check fails.
    const test::ProgramRun read = test::ProgramRun::of(
        u"/usr/bin/python3"_qs, {test::sourceFolder() + u"/tests/headless/read_vcf.py"_qs, file}, 120000);
    if (read.code != 0) {
        qWarning().noquote() << read.err;
        return {};
    }
    // The script's output is a JSON array with one object per card. Each property name maps to an
    // array of its occurrences, and each occurrence has a "value" and a "params" object whose TYPE
    // is an array.
    return QJsonDocument::fromJson(read.out.toUtf8()).array();
}

// The cards the round trips write: Turkish text, a note long enough to fold, commas and
// semicolons that need escaping, a photo, a firm.
QList<CardRecord> sampleRecords()
{
    // Every telephone column is filled, so the writer has to emit six TEL lines. Every address
    // column is filled except the home district.
    CardRecord person;
    person.fields = {
        {u"ADI"_qs, u"İsmail Ğani"_qs},
        {u"SOYADI"_qs, u"Işıkçı"_qs},
        {u"UNVANI"_qs, u"Öz Gıda A.Ş."_qs},
        {u"KARIYER"_qs, u"Genel Müdür"_qs},
        {u"MESLEGI"_qs, u"Mühendis"_qs},
        {u"NICK_NAME"_qs, u"İso"_qs},
        {u"IS_TEL_1"_qs, u"0212 555 10 10"_qs},
        {u"IS_TEL_2"_qs, u"0212 555 10 12"_qs},
        {u"CEP_TEL_1"_qs, u"0532 123 45 67"_qs},
        {u"CEP_TEL_2"_qs, u"+90 555 000 00 00"_qs},
        {u"EV_TEL"_qs, u"0216 333 22 11"_qs},
        {u"FAKS"_qs, u"0212 555 10 11"_qs},
        {u"MAIL"_qs, u"ismail@ornek.com.tr"_qs},
        {u"WEB"_qs, u"https://ornek.com.tr/a,b;c"_qs},
        {u"IS_ADRES_1"_qs, u"Atatürk Cad. No: 5, Kat 2"_qs},
        {u"IS_ADRES_2"_qs, u"Şişli Plaza; B Blok"_qs},
        {u"IS_IL"_qs, u"İstanbul"_qs},
        {u"IS_ILCE"_qs, u"Şişli"_qs},
        {u"IS_POSTA_KODU"_qs, u"34394"_qs},
        {u"EV_ADRES_1"_qs, u"Çiçek Sok. 7"_qs},
        {u"EV_IL"_qs, u"İzmir"_qs},
        {u"EV_POSTA_KODU"_qs, u"35000"_qs},
        {u"DOGUM_TARIHI"_qs, QDate(1970, 3, 14)},
        {u"NOTLAR"_qs, u"Çok uzun bir not: ğüşıöç ĞÜŞİÖÇ, noktalı virgül; ters bölü \\ ve satır\nikinci satır "
                       "ve daha uzun bir kuyruk ki satır katlansın, katlansın, katlansın."_qs},
        {u"GRUP"_qs, u"Müşteri"_qs},
        {u"FIRMA_SAHIS"_qs, u"S"_qs},
        {u"KART_RESMI"_qs, kPng},
        {u"VERGI_NO"_qs, u"1234567890"_qs},
        {u"TCKIMLIK"_qs, u"10000000146"_qs},
        {u"ISTIHBARAT"_qs, u"Gizli: ılık"_qs},
    };
    // FIRMA_SAHIS "F" with no name fields. The 4.0 output must show this card as KIND:org, and the
    // 3.0 output as X-ABSHOWAS:COMPANY.
    CardRecord firm;
    firm.fields = {{u"UNVANI"_qs, u"Kalite Ltd. Şti."_qs},
                   {u"IS_TEL_1"_qs, u"0312 444 00 01"_qs},
                   {u"IS_IL"_qs, u"Ankara"_qs},
                   {u"FIRMA_SAHIS"_qs, u"F"_qs}};
    return {person, firm};
}

// Reads a JSON value as text. A value of another type gives an empty string, so a comparison
// against it fails.
QString str(const QJsonValue &v) { return v.toString(); }

} // namespace

class TestVCard : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void phonesByType();
    void whatFindsNoColumnGoesToTheNotes();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void unknownCharsetIsReported();
    void foldsAtSeventyFiveOctetsBetweenCharacters();
    void vobjectReadsWhatWeWrite_data();
    void vobjectReadsWhatWeWrite();
    void ourOwnRoundTrip_data();
    void ourOwnRoundTrip();
};

// Each row gives the raw bytes of one card and the complete field map expected from it. No
// warnings are allowed. FIRMA_SAHIS is "S" in every row except the one with KIND:org.
void TestVCard::reads_data()
{
    QTest::addColumn<QByteArray>("vcf");
    QTest::addColumn<Fields>("expected");

    // The continuation lines begin with a space or a tab, and one blank is dropped on joining:
    // "kat", " lanmış sat" and "\tır" become "katlanmış satır". The escaped \n, \, and \; are
    // decoded. ORG's two parts are joined with ", ". FN is not used when N gives the name.
    QTest::newRow("3.0 folded, escaped, CRLF")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;İsmail;;;\r\nFN:İsmail Kaya\r\n"
                      "NOTE:Birinci satır\\nikinci\\, virgül\\; noktalı virgül ve kat\r\n lanmış sat\r\n\tır\r\n"
                      "ORG:Öz Gıda A.Ş.;Satış\r\nTITLE:Müdür\r\nEND:VCARD\r\n")
        << Fields{{u"ADI"_qs, u"İsmail"_qs},
                  {u"SOYADI"_qs, u"Kaya"_qs},
                  {u"NOTLAR"_qs, u"Birinci satır\nikinci, virgül; noktalı virgül ve katlanmış satır"_qs},
                  {u"UNVANI"_qs, u"Öz Gıda A.Ş., Satış"_qs},
                  {u"KARIYER"_qs, u"Müdür"_qs},
                  {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // A fold may fall inside a UTF-8 character: the bytes are joined before they are decoded.
    QTest::newRow("fold inside a UTF-8 character, LF line ends")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:\xC5\n \x9E"
                      "en;\xC3\x87"
                      "a\xC4\n \x9F"
                      "la;;;\nEND:VCARD\n")
        << Fields{{u"ADI"_qs, u"Çağla"_qs}, {u"SOYADI"_qs, u"Şen"_qs}, {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // After a soft line break, the next line joins even though it has no leading blank. "bir="
    // followed by " =C5=9Fey=" and "ler" gives "bir şeyler", with the space kept as text. TEL;CELL
    // is the bare 2.1 form of a type.
    QTest::newRow("2.1 quoted-printable UTF-8 with soft line breaks") << QByteArray(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=9Eahin;=C4=B0smail\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=9Cnl=C3=BC bir=\r\n =C5=9Fey=\r\nler\r\n"
        "TEL;CELL:05321234567\r\nEND:VCARD\r\n")
                                                                      << Fields{{u"ADI"_qs, u"İsmail"_qs},
                                                                                {u"SOYADI"_qs, u"Şahin"_qs},
                                                                                {u"NOTLAR"_qs, u"Ünlü bir şeyler"_qs},
                                                                                {u"CEP_TEL_1"_qs, u"05321234567"_qs},
                                                                                {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // The bytes are decoded with the character set named in the CHARSET parameter and not as
    // UTF-8.
    QTest::newRow("2.1 ISO-8859-9 quoted-printable") << QByteArray(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-9;ENCODING=QUOTED-PRINTABLE:I=FE=FDk;=DDlker\r\n"
        "END:VCARD\r\n") << Fields{{u"ADI"_qs, u"İlker"_qs}, {u"SOYADI"_qs, u"Işık"_qs}, {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // The ADR line declares no charset and is still expected to decode the same way as N. When the
    // region is given, the locality goes to EV_ILCE and the region to EV_IL. The country Türkiye
    // is not stored in any column.
    QTest::newRow("Windows-1254 bytes, said and unsaid")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=WINDOWS-1254:G\xFCl\xFE"
                      "en;\xD0"
                      "\xFC"
                      "l\r\n"
                      "ADR;HOME:;;\xC7"
                      "i\xE7"
                      "ek Sok.;Bornova;\xDD"
                      "zmir;35040;T\xFC"
                      "rkiye\r\nEND:VCARD\r\n")
        << Fields{{u"ADI"_qs, u"Ğül"_qs},         {u"SOYADI"_qs, u"Gülşen"_qs}, {u"EV_ADRES_1"_qs, u"Çiçek Sok."_qs},
                  {u"EV_ILCE"_qs, u"Bornova"_qs}, {u"EV_IL"_qs, u"İzmir"_qs},   {u"EV_POSTA_KODU"_qs, u"35040"_qs},
                  {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // In 2.1, base64 continuation lines need no leading blank. The block ends at the empty line.
    QTest::newRow("2.1 base64 photo block without leading blanks")
        << (QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Su;Irmak\r\nPHOTO;ENCODING=BASE64;TYPE=PNG:")
            + kPng.toBase64().left(40) + "\r\n" + kPng.toBase64().mid(40) + "\r\n\r\nEND:VCARD\r\n")
        << Fields{{u"ADI"_qs, u"Irmak"_qs},
                  {u"SOYADI"_qs, u"Su"_qs},
                  {u"KART_RESMI"_qs, kPng},
                  {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // The photo is folded with the writer's own fold, so reading accepts what writing produces.
    // ENCODING=b is the 3.0 name for base64.
    QTest::newRow("3.0 photo, folded base64, categories")
        << (QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ak;Şule;;;\r\nPHOTO;ENCODING=b;TYPE=PNG:")
            + VCardWriter::fold(kPng.toBase64()) + "\r\nCATEGORIES:Müşteri\r\nBDAY:1985-12-01\r\nEND:VCARD\r\n")
        << Fields{{u"ADI"_qs, u"Şule"_qs},
                  {u"SOYADI"_qs, u"Ak"_qs},
                  {u"KART_RESMI"_qs, kPng},
                  {u"GRUP"_qs, u"Müşteri"_qs},
                  {u"DOGUM_TARIHI"_qs, QDate(1985, 12, 1)},
                  {u"FIRMA_SAHIS"_qs, u"S"_qs}};
    // KIND:org makes the card a firm: ORG fills UNVANI and FN is not used. The quoted TYPE list
    // still marks the phone as a work phone, and the tel: prefix of the URI value is removed. BDAY
    // in basic form, 19991231, is read as a date.
    QTest::newRow("4.0 firm, data URI photo, typed parameters quoted")
        << (QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:org\r\nFN:Kalite Ltd.\r\nORG:Kalite Ltd.\r\n"
                       "TEL;TYPE=\"work,voice\";VALUE=uri:tel:+90-312-444-0001\r\n"
                       "EMAIL;TYPE=work:bilgi@kalite.com.tr\r\nURL:https://kalite.com.tr\r\n"
                       "ADR;TYPE=work:;;Kızılay Meydanı 1;Çankaya;Ankara;06420;Türkiye\r\nBDAY:19991231\r\n"
                       "PHOTO:data:image/png;base64,")
            + kPng.toBase64() + "\r\nEND:VCARD\r\n")
        << Fields{{u"UNVANI"_qs, u"Kalite Ltd."_qs},
                  {u"IS_TEL_1"_qs, u"+90-312-444-0001"_qs},
                  {u"MAIL"_qs, u"bilgi@kalite.com.tr"_qs},
                  {u"WEB"_qs, u"https://kalite.com.tr"_qs},
                  {u"IS_ADRES_1"_qs, u"Kızılay Meydanı 1"_qs},
                  {u"IS_ILCE"_qs, u"Çankaya"_qs},
                  {u"IS_IL"_qs, u"Ankara"_qs},
                  {u"IS_POSTA_KODU"_qs, u"06420"_qs},
                  {u"DOGUM_TARIHI"_qs, QDate(1999, 12, 31)},
                  {u"KART_RESMI"_qs, kPng},
                  {u"FIRMA_SAHIS"_qs, u"F"_qs}};
    // With only FN, the whole formatted name goes to ADI. The item1. group prefix and the
    // lower-case type are accepted. X-ABLabel produces neither a field nor a warning. With no
    // region, the locality Dublin goes to IS_IL, and the foreign country joins the extended part
    // in IS_ADRES_2.
    QTest::newRow("only a formatted name, a grouped property, a foreign address")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dursun O'Neil\r\nitem1.ADR;type=WORK:;Suite 4;1 Main St;"
                      "Dublin;;D01;Ireland\r\nitem1.X-ABLabel:iş\r\nEND:VCARD\r\n")
        << Fields{{u"ADI"_qs, u"Dursun O'Neil"_qs},           {u"IS_ADRES_1"_qs, u"1 Main St"_qs},
                  {u"IS_ADRES_2"_qs, u"Suite 4, Ireland"_qs}, {u"IS_IL"_qs, u"Dublin"_qs},
                  {u"IS_POSTA_KODU"_qs, u"D01"_qs},           {u"FIRMA_SAHIS"_qs, u"S"_qs}};
}

void TestVCard::reads()
{
    QFETCH(QByteArray, vcf);
    QFETCH(Fields, expected);
    const CardRecord r = onlyCard(vcf);
    QCOMPARE(r.fields, expected);
    QCOMPARE(r.warnings, QStringList());
}

void TestVCard::phonesByType()
{
    // The untyped TEL:4 comes before both WORK lines, yet it still takes a mobile column and not a
    // work column.
    const CardRecord r = onlyCard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Veli;Ali;;;\r\n"
                                  "TEL;TYPE=HOME,VOICE:1\r\nTEL;TYPE=WORK,FAX:2\r\nTEL;TYPE=CELL:3\r\n"
                                  "TEL:4\r\nTEL;TYPE=WORK:5\r\nTEL;TYPE=WORK:6\r\nEND:VCARD\r\n");
    QCOMPARE(r.text(u"EV_TEL"_qs), u"1"_qs);
    QCOMPARE(r.text(u"FAKS"_qs), u"2"_qs);
    QCOMPARE(r.text(u"CEP_TEL_1"_qs), u"3"_qs);
    QCOMPARE(r.text(u"CEP_TEL_2"_qs), u"4"_qs); // untyped: the first free mobile column
    // Repeated WORK phones fill IS_TEL_1 and then IS_TEL_2, in file order.
    QCOMPARE(r.text(u"IS_TEL_1"_qs), u"5"_qs);
    QCOMPARE(r.text(u"IS_TEL_2"_qs), u"6"_qs);
}

void TestVCard::whatFindsNoColumnGoesToTheNotes()
{
    // Each property here has one more value than its columns can hold. BDAY has no year, so it
    // cannot become a date.
    const CardRecord r = onlyCard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Veli;Ali;;;\r\nNOTE:Eski not\r\n"
                                  "TEL;TYPE=CELL:1\r\nTEL;TYPE=CELL:2\r\nTEL;TYPE=CELL:3\r\n"
                                  "EMAIL:a@b.tr\r\nEMAIL:c@d.tr\r\nCATEGORIES:Müşteri,Tedarikçi\r\n"
                                  "ADR;TYPE=HOME:;;Ev 1;;İzmir;;\r\nADR;TYPE=HOME:;;Yazlık;;Muğla;;\r\n"
                                  "BDAY:--0314\r\nEND:VCARD\r\n");
    QCOMPARE(r.text(u"CEP_TEL_2"_qs), u"2"_qs);
    QCOMPARE(r.text(u"MAIL"_qs), u"a@b.tr"_qs);
    QCOMPARE(r.text(u"GRUP"_qs), u"Müşteri"_qs);
    QCOMPARE(r.text(u"EV_IL"_qs), u"İzmir"_qs);
    QVERIFY(!r.has(u"DOGUM_TARIHI"_qs));
    // Every value that finds no column is appended to the existing note as "NAME: value" on its
    // own line, in file order. ADR keeps only its non-empty parts, joined by ", ". Only the first
    // category goes to GRUP.
    QCOMPARE(r.text(u"NOTLAR"_qs), u"Eski not\nTEL: 3\nEMAIL: c@d.tr\nCATEGORIES: Tedarikçi\nADR: Yazlık, Muğla\n"
                                   "BDAY: --0314"_qs);
    // Five warnings, one per value moved to the notes, starting with the third mobile number.
    QCOMPARE(r.warnings.size(), 5);
    QVERIFY(r.warnings.first().contains(u"\"3\""_qs));
}

void TestVCard::brokenFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("vcf");
    QTest::addColumn<QString>("message");
    QTest::newRow("no card") << QByteArray("hello\r\n") << u"Dosyada vCard bulunamadı."_qs;
    QTest::newRow("empty") << QByteArray() << u"Dosyada vCard bulunamadı."_qs;
    // The line numbers start at 1. The unfinished card is reported at the line where it began, and
    // the stray END:VCARD at its own line, 2.
    QTest::newRow("no end") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\n")
                            << u"Satır 1'de başlayan kartın sonu (END:VCARD) yok."_qs;
    QTest::newRow("end without begin") << QByteArray("VERSION:3.0\r\nEND:VCARD\r\n")
                                       << u"Satır 2: başlamamış bir kartın sonu (END:VCARD)."_qs;
}

void TestVCard::brokenFilesAreRefused()
{
    QFETCH(QByteArray, vcf);
    QFETCH(QString, message);
    Result<QList<VCard>> cards = VCardParser::parse(vcf);
    QVERIFY(!cards);
    QCOMPARE(cards.error().message, message);
}

void TestVCard::unknownCharsetIsReported()
{
    // An unknown character set does not stop the card. The value is still read, here into ADI, and
    // one warning names the property and the character set.
    const CardRecord r = onlyCard("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=X-NOWHERE:Veli;Ali\r\nEND:VCARD\r\n");
    QCOMPARE(r.text(u"ADI"_qs), u"Ali"_qs);
    QCOMPARE(r.warnings, QStringList{u"N: karakter kümesi tanınmadı (X-NOWHERE)"_qs});
}

void TestVCard::foldsAtSeventyFiveOctetsBetweenCharacters()
{
    // The long note in the sample records forces at least one fold.
    const QByteArray written = VCardWriter::write(sampleRecords(), VCardMapping::Version::V30);
    bool folded = false;
    for (const QByteArray &line : written.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        // The limit counts octets without the CRLF, so the trailing '\r' is removed first.
        QVERIFY2(l.size() <= 75, l.constData());
        folded = folded || l.startsWith(' ');
        // A new decoder for each line, so an error state from one line cannot carry into the next.
        // Each physical line must decode on its own: no fold may split a multi-byte character,
        // although the reader accepts such splits.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(l);
        QVERIFY(!decoded.isNull() || l.isEmpty());
        QVERIFY2(!utf8.hasError(), l.constData());
    }
    QVERIFY(folded);
    QVERIFY(written.endsWith("END:VCARD\r\n"));
}

void TestVCard::vobjectReadsWhatWeWrite_data()
{
    QTest::addColumn<int>("version");
    // Passed as int and cast back, because the data column stores an int and not the enum.
    QTest::newRow("3.0") << int(VCardMapping::Version::V30);
    QTest::newRow("4.0") << int(VCardMapping::Version::V40);
}

void TestVCard::vobjectReadsWhatWeWrite()
{
    QFETCH(int, version);
    const auto v = static_cast<VCardMapping::Version>(version);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kartlar.vcf"_qs);
    QVERIFY(VCardWriter::writeFile(path, sampleRecords(), v).ok());
    const QJsonArray cards = readWithVobject(path);
    QCOMPARE(cards.size(), 2);
    const QJsonObject c = cards.at(0).toObject();
    // one returns the first occurrence of a property and value returns its value. types
    // upper-cases the TYPE parameters, so the comparisons ignore how their letters are cased.
    auto one = [&c](const char *name) { return c.value(QLatin1String(name)).toArray().at(0).toObject(); };
    auto value = [&](const char *name) { return one(name).value(u"value"_qs); };
    auto types = [&](const QJsonObject &p) {
        QStringList t;
        for (const QJsonValue &x : p.value(u"params"_qs).toObject().value(u"TYPE"_qs).toArray())
            t << x.toString().toUpper();
        return t;
    };
    QCOMPARE(str(value("VERSION")), v == VCardMapping::Version::V40 ? u"4.0"_qs : u"3.0"_qs);
    // N holds the family name, then the given names, then three empty parts.
    QCOMPARE(value("N").toArray(), (QJsonArray{u"Işıkçı"_qs, u"İsmail Ğani"_qs, u""_qs, u""_qs, u""_qs}));
    QCOMPARE(str(value("FN")), u"İsmail Ğani Işıkçı"_qs);
    QCOMPARE(value("ORG").toArray(), QJsonArray{u"Öz Gıda A.Ş."_qs});
    QCOMPARE(str(value("TITLE")), u"Genel Müdür"_qs);
    QCOMPARE(str(value("ROLE")), u"Mühendis"_qs);
    QCOMPARE(str(value("NOTE")), sampleRecords().at(0).text(u"NOTLAR"_qs));
    QCOMPARE(str(value("URL")), u"https://ornek.com.tr/a,b;c"_qs);
    QCOMPARE(str(value("EMAIL")), u"ismail@ornek.com.tr"_qs);
    QCOMPARE(value("CATEGORIES").toArray(), QJsonArray{u"Müşteri"_qs});
    // Columns with no standard vCard property are written as X-LORVAN- extensions under the
    // column's own name.
    QCOMPARE(str(value("X-LORVAN-TCKIMLIK")), u"10000000146"_qs);
    QCOMPARE(str(value("X-LORVAN-ISTIHBARAT")), u"Gizli: ılık"_qs);
    // BDAY is compared as a date parsed by the mapping and not as text, so the check holds for
    // whichever date form each version writes.
    QCOMPARE(VCardMapping::parseDate(str(value("BDAY"))), QDate(1970, 3, 14));

    // Phones with their types, in the order written.
    QStringList phones;
    for (const QJsonValue &t : c.value(u"TEL"_qs).toArray())
        phones << types(t.toObject()).join(QLatin1Char(',')) + u'=' + str(t.toObject().value(u"value"_qs));
    // Expected: both work phones, then both mobiles, the home phone and the fax, each with the
    // type list that the reader maps back to the same column.
    QCOMPARE(phones, (QStringList{u"WORK,VOICE=0212 555 10 10"_qs, u"WORK,VOICE=0212 555 10 12"_qs,
                                  u"CELL=0532 123 45 67"_qs, u"CELL=+90 555 000 00 00"_qs,
                                  u"HOME,VOICE=0216 333 22 11"_qs, u"WORK,FAX=0212 555 10 11"_qs}));
    // Addresses: box, extended, street, locality, region, code, country.
    const QJsonArray adr = c.value(u"ADR"_qs).toArray();
    QCOMPARE(adr.size(), 2);
    QCOMPARE(types(adr.at(0).toObject()), QStringList{u"WORK"_qs});
    // The writer places IS_ADRES_2 in the extended part, IS_ADRES_1 in the street, IS_ILCE in the
    // locality and IS_IL in the region. The comma and semicolon inside values come back unescaped.
    QCOMPARE(adr.at(0).toObject().value(u"value"_qs).toArray(),
             (QJsonArray{u""_qs, u"Şişli Plaza; B Blok"_qs, u"Atatürk Cad. No: 5, Kat 2"_qs, u"Şişli"_qs,
                         u"İstanbul"_qs, u"34394"_qs, u""_qs}));
    QCOMPARE(types(adr.at(1).toObject()), QStringList{u"HOME"_qs});
    QCOMPARE(adr.at(1).toObject().value(u"value"_qs).toArray(),
             (QJsonArray{u""_qs, u""_qs, u"Çiçek Sok. 7"_qs, u"İzmir"_qs, u""_qs, u"35000"_qs, u""_qs}));
    // The photo's bytes.
    if (v == VCardMapping::Version::V40) {
        // Version 4.0 writes the photo as a data URI text value. Version 3.0 writes inline base64
        // with TYPE=PNG, which vobject hands back under "base64".
        QCOMPARE(str(value("PHOTO")), u"data:image/png;base64,"_qs + QString::fromLatin1(kPng.toBase64()));
    } else {
        QCOMPARE(QByteArray::fromBase64(value("PHOTO").toObject().value(u"base64"_qs).toString().toLatin1()), kPng);
        QCOMPARE(types(one("PHOTO")), QStringList{u"PNG"_qs});
    }

    const QJsonObject f = cards.at(1).toObject();
    // The firm has no name fields, so FN is taken from UNVANI.
    QCOMPARE(f.value(u"FN"_qs).toArray().at(0).toObject().value(u"value"_qs).toString(), u"Kalite Ltd. Şti."_qs);
    if (v == VCardMapping::Version::V40)
        QCOMPARE(f.value(u"KIND"_qs).toArray().at(0).toObject().value(u"value"_qs).toString(), u"org"_qs);
    else
        QCOMPARE(f.value(u"X-ABSHOWAS"_qs).toArray().at(0).toObject().value(u"value"_qs).toString(), u"COMPANY"_qs);
}

// Uses the same two versions as the vobject test.
void TestVCard::ourOwnRoundTrip_data() { vobjectReadsWhatWeWrite_data(); }

void TestVCard::ourOwnRoundTrip()
{
    QFETCH(int, version);
    const QList<CardRecord> records = sampleRecords();
    // Parses the writer's output directly, with no file and no Python step in between.
    Result<QList<VCard>> cards =
        VCardParser::parse(VCardWriter::write(records, static_cast<VCardMapping::Version>(version)));
    QVERIFY(cards.ok());
    QCOMPARE(cards.value().size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const CardRecord back = VCardMapping::toRecord(cards.value().at(i));
        // The fields must match exactly, including the QDate, the photo bytes and the note with
        // its backslash and newline. No warnings means no value was moved into the notes.
        QCOMPARE(back.fields, records.at(i).fields);
        QCOMPARE(back.warnings, QStringList());
    }
}

QTEST_GUILESS_MAIN(TestVCard)
#include "tst_vcard.moc"
