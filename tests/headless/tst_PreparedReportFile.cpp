// Prepared reports saved to a file and read back; damaged files are refused with a message, never half read.
#include "core/report/PreparedReport.h"
#include "headless/reportdoc/PageSearch.h"
#include "headless/reportdoc/PreparedReportFile.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lorvan::report;

namespace {

// Builds three pages, the third landscape. Each page has a bold title, a page number ending in the
// total-pages mark, a line and image bytes that are stored but never decoded. styleIndex returns
// the index that the items keep in their style field.
PreparedReport sample()
{
    PreparedReport report;
    const int plain = report.styleIndex(TextStyle{QStringLiteral("Arial"), 10});
    const int bold = report.styleIndex(TextStyle{QStringLiteral("Arial"), 12, true, false, false,
                                                 int(Qt::AlignHCenter | Qt::AlignVCenter), 0xff123456});
    for (int p = 0; p < 3; ++p) {
        PreparedPage page(p == 2 ? QSizeF(297, 210) : QSizeF(210, 297));
        DrawItem title;
        title.style = quint16(bold);
        title.rect = QRectF(37.8, 37.8, 718.2, 26.46);
        title.text = QStringLiteral("BİLGİ FORMU");
        page.add(title);
        DrawItem number;
        number.style = quint16(plain);
        number.rect = QRectF(37.8, 1000, 100, 20);
        // After a save and a read, page index 1 must show "2 / 3", so the mark is replaced with
        // the page total when saved.
        number.text = QStringLiteral("%1 / ").arg(p + 1) + QChar(PreparedReport::kTotalPagesMark);
        page.add(number);
        DrawItem rule;
        rule.kind = DrawItem::Line;
        rule.rect = QRectF(37.8, 64.26, 718.2, 0);
        rule.penWidth = 1.5f;
        page.add(rule);
        DrawItem picture;
        picture.kind = DrawItem::Image;
        picture.rect = QRectF(578, 75, 124, 109);
        picture.image = QByteArray("\x89PNG not really", 15);
        page.add(picture);
        report.appendPage(page);
    }
    return report;
}

// A failing QVERIFY here returns only from this helper; the calling test goes on.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file as the writer makes it, around any body, with a correct checksum.
QByteArray wrap(const QByteArray &body, quint32 version = 1)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // The header is laid out as magic number, version, the body as a length-prefixed byte array,
    // and then the 16-bit qChecksum of the body.
    out << quint32(0x4c525052) << version << body << quint16(qChecksum(body));
    return bytes;
}

} // namespace

class PreparedReportFileTest : public QObject {
    Q_OBJECT

private slots:
    void pagesReadBackAsWritten();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void unwritablePlaceIsReported();

private:
    QTemporaryDir m_dir;
};

void PreparedReportFileTest::pagesReadBackAsWritten()
{
    const PreparedReport original = sample();
    const QString path = m_dir.filePath(QStringLiteral("rapor.lrp"));
    QVERIFY(PreparedReportFile::write(original, path).ok());
    const auto read = PreparedReportFile::read(path);
    QVERIFY2(read.ok(), qPrintable(read.error().message));
    const PreparedReport &copy = read.value();
    QCOMPARE(copy.pageCount(), 3);
    QCOMPARE(copy.styles(), original.styles());
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(copy.paperSize(p), original.paperSize(p));
        QCOMPARE(copy.page(p).serialize(), original.page(p).serialize());
    }
    // The page total was filled in when saved and stays right.
    QCOMPARE(copy.page(1).items().at(1).text, QStringLiteral("2 / 3"));
    const PageSearch search(copy);
    // The lowercase query matches the uppercase title written with dotted İ. Searching from page
    // 1, item 0, the hit is reported on page 2.
    QCOMPARE(search.findNext(QStringLiteral("bilgi formu"), 1, 0).page, 2);
}

void PreparedReportFileTest::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString path = m_dir.filePath(QStringLiteral("kaynak.lrp"));
    QVERIFY(PreparedReportFile::write(sample(), path).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();

    QByteArray flipped = good;
    // Flipping one bit in the middle breaks the checksum, so the file must be reported as damaged.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);

    // A body with a correct checksum whose page claims a billion items.
    QByteArray lying;
    {
        QByteArray page;
        QDataStream p(&page, QIODevice::WriteOnly);
        p.setVersion(QDataStream::Qt_6_4);
        p.setFloatingPointPrecision(QDataStream::SinglePrecision);
        // The page claims 1000000000 items, but no item data follows. Because the checksum is
        // correct, only checking the count against the bytes that remain can catch it.
        p << 210.0 << 297.0 << qint32(1000000000);
        QDataStream out(&lying, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // A leading 0, a page count of 1 and the page bytes, written the way the reader expects a
        // body.
        out << qint32(0) << qint32(1) << page;
    }
    QByteArray manyPages;
    {
        QDataStream out(&manyPages, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // The count claims 2000000000 pages, but the body ends right after it.
        out << qint32(0) << qint32(2000000000);
    }

    QTest::newRow("empty file") << QByteArray() << "hazır rapor değil";
    QTest::newRow("some other file") << QByteArray("%PDF-1.4 ...") << "hazır rapor değil";
    // Dropping the last 40 bytes must be caught as damage, not half read.
    QTest::newRow("cut short") << good.left(good.size() - 40) << "bozuk ya da eksik";
    QTest::newRow("a byte changed") << flipped << "bozuk ya da eksik";
    // With version 9 and an empty body, the refusal must name a newer version rather than damage.
    QTest::newRow("newer version") << wrap(QByteArray(), 9) << "daha yeni";
    QTest::newRow("page claims too many items") << wrap(lying) << "bozuk ya da eksik";
    QTest::newRow("too many pages for the file") << wrap(manyPages) << "bozuk ya da eksik";
}

void PreparedReportFileTest::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("bozuk.lrp"));
    writeRaw(path, bytes);
    const auto read = PreparedReportFile::read(path);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().message.contains(message), qPrintable(read.error().message));
}

void PreparedReportFileTest::unwritablePlaceIsReported()
{
    const QString path = m_dir.filePath(QStringLiteral("yok/klasor/rapor.lrp"));
    const auto written = PreparedReportFile::write(sample(), path);
    QVERIFY(!written.ok());
    QVERIFY(written.error().message.startsWith(QStringLiteral("Hazır rapor dosyası yazılamadı")));
    // Reading the same path afterwards also fails, which shows the failed write left no file
    // behind.
    QVERIFY(!PreparedReportFile::read(path).ok());
}

QTEST_GUILESS_MAIN(PreparedReportFileTest)
#include "tst_PreparedReportFile.moc"
