// The banners against a real web server on loopback (Python's http.server): a good download is
// shown, anything else shows the shipped banner without a word, and a broken download never
// replaces a good file.

#include "AppFixture.h"

#include "app/extras/BannerDownload.h"
#include "app/extras/BannerLoader.h"
#include "app/extras/BannerPlayer.h"

#include <QDir>
#include <QFile>
#include <QMovie>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;

namespace {

// Prefers the interpreter at /usr/bin/python3 and otherwise leaves "python3" for QProcess to find
// on the search path.
QString python() { return QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs; }

// A banner drawn by the same script that drew the shipped one, in another size and colour.
QByteArray makeBanner(const QString &size, const QString &hue)
{
    // The temporary folder and the drawn file in it are removed when this function returns, so the
    // bytes are read into memory before that.
    QTemporaryDir dir;
    const QString out = dir.filePath(u"b.gif"_qs);
    QProcess p;
    p.start(python(), {test::sourceFolder() + u"/scripts/make-banner.py"_qs, out, u"--size"_qs, size, u"--hue"_qs, hue,
                       u"--frames"_qs, u"3"_qs});
    // A run that takes longer than a minute or exits with a nonzero code gives an empty array, and
    // initTestCase checks for that.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs http_peer.py as a child process that serves files from a private temporary root and logs
// each request to requests.log in that root. It lives for one test function.
class WebPeer {
public:
    WebPeer()
    {
        QDir().mkpath(m_root.filePath(u"images"_qs));
        // The script gets the served root and the log path as its two arguments.
        m_process.start(python(), {test::sourceFolder() + u"/tests/app/http_peer.py"_qs, m_root.path(),
                                   m_root.filePath(u"requests.log"_qs)});
        // The script's first output line must be "PORT n". If that line does not come within ten
        // seconds, or has another form, the port stays 0 and the tests stop at their port() > 0
        // check.
        if (m_process.waitForReadyRead(10000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
        }
    }
    ~WebPeer()
    {
        // Closes the child's standard input first and waits up to five seconds for it to end, then
        // kills it and waits two more seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    int port() const { return m_port; }
    void serve(const QString &path, const QByteArray &content) const
    {
        // mid(1) drops the leading slash of a URL path such as "/images/areklam.gif", so the file
        // lands under the root's images folder, which the constructor created.
        QFile f(m_root.filePath(path.mid(1)));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    QStringList requests() const
    {
        QFile f(m_root.filePath(u"requests.log"_qs));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // One entry for each non-empty log line. Here each line is the path, a tab and the user
        // agent the loader sent.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

// The server is destroyed on return, so the port it was given is free again and a connection to it
// is refused. This gives the loader an address where no server answers.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestBanners : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shippedBannerPlays();
    void downloadedBannersAreShown();
    void badDownloadsShowTheShippedBanner_data();
    void badDownloadsShowTheShippedBanner();
    void serverDownShowsTheShippedBanner();
    void nothingToShowLeavesTheAreaEmpty();

private:
    void pointAt(int port);
    // Runs the loader to its end with two fresh players.
    void load(BannerPlayer &first, BannerPlayer &second);

    // A new fixture for each test function, made in init and dropped in cleanup, so no banner file
    // carries over between tests.
    std::unique_ptr<test::AppFixture> m_fx;
    // Both banners are drawn once for the whole run: orange at 470x60 and cyan at 235x30.
    QByteArray m_orange;
    QByteArray m_small;
};

void TestBanners::initTestCase()
{
    m_orange = makeBanner(u"470x60"_qs, u"orange"_qs);
    m_small = makeBanner(u"235x30"_qs, u"cyan"_qs);
    QVERIFY(!m_orange.isEmpty());
    QVERIFY(!m_small.isEmpty());
}

void TestBanners::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->folder.copyShippedFiles(u"IniFile"_qs));
    QVERIFY(QFile::exists(BannerLoader::fallbackFile()));
}

void TestBanners::cleanup() { m_fx.reset(); }

void TestBanners::pointAt(int port)
{
    // Points the loader at the loopback server by writing the whole Internet.ini with a single
    // REKLAM_SUNUCUSU key under [WEB].
    const QByteArray ini = "[WEB]\nREKLAM_SUNUCUSU=http://127.0.0.1:" + QByteArray::number(port) + "\n";
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Internet.ini"_qs, ini));
}

void TestBanners::load(BannerPlayer &first, BannerPlayer &second)
{
    BannerLoader loader(&first, &second);
    QSignalSpy done(&loader, &BannerLoader::done);
    loader.start();
    // Fails the test if the loader has not emitted done within thirty seconds.
    QVERIFY(done.wait(30000));
}

void TestBanners::shippedBannerPlays()
{
    BannerPlayer player;
    QVERIFY(player.play(BannerLoader::fallbackFile()));
    QVERIFY(player.movie()->frameCount() > 1);
    QCOMPARE(player.movie()->scaledSize(), QSize(470, 60));
    QCOMPARE(player.size(), QSize(470, 60));
    QCOMPARE(player.movie()->state(), QMovie::Running);
}

void TestBanners::downloadedBannersAreShown()
{
    WebPeer web;
    QVERIFY(web.port() > 0);
    web.serve(u"/images/areklam.gif"_qs, m_orange);
    web.serve(u"/images/areklam1.gif"_qs, m_small);
    pointAt(web.port());
    // An earlier start's files are fetched again to the same names.
    QVERIFY(m_fx->folder.writeFile(u"areklam.gif"_qs, m_small));

    BannerPlayer first, second;
    load(first, second);
    // The first player takes areklam.gif and the second takes areklam1.gif, both from the program
    // folder.
    QCOMPARE(first.currentFile(), m_fx->folder.filePath(u"areklam.gif"_qs));
    QCOMPARE(second.currentFile(), m_fx->folder.filePath(u"areklam1.gif"_qs));
    // This file held the small banner before loading, so finding the orange one proves the older
    // copy was overwritten.
    QCOMPARE(m_fx->folder.readFile(u"areklam.gif"_qs), m_orange);
    QCOMPARE(m_fx->folder.readFile(u"areklam1.gif"_qs), m_small);
    QCOMPARE(second.movie()->scaledSize(), QSize(470, 60)); // scaled to fit the area whole
    QStringList expected{u"/images/areklam.gif\tMozilla/4.0 (compatible; Clever Internet Suite 6.0)"_qs,
                         u"/images/areklam1.gif\tMozilla/4.0 (compatible; Clever Internet Suite 6.0)"_qs};
    QStringList requests = web.requests();
    // Sorting makes the check independent of the order in which the two downloads reach the
    // server.
    requests.sort();
    QCOMPARE(requests, expected); // one try each
    QVERIFY(m_fx->shown.isEmpty());
    // No temporary file is left behind.
    const QStringList left = QDir(m_fx->folder.path()).entryList(QDir::Files);
    QCOMPARE(left, (QStringList{u"areklam.gif"_qs, u"areklam1.gif"_qs}));
}

void TestBanners::badDownloadsShowTheShippedBanner_data()
{
    // One data row for each kind of bad response. The good second banner is served in every row to
    // show that a failure on one name does not affect the other.
    QTest::addColumn<QByteArray>("served"); // empty: not found (404)
    QTest::newRow("HTML page under the banner's name")
        << QByteArray("<html><body><h1>Sayfa bulunamadı</h1></body></html>");
    QTest::newRow("not found") << QByteArray();
    QTest::newRow("picture that is no animation") << QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    // The length is given explicitly because the literal contains zero bytes, which would end a
    // plain char* copy early.
    QTest::newRow("cut-off animation") << QByteArray("GIF89a\xd6\x01\x3c\x00\xf5\x00\x00", 13);
    QByteArray huge("GIF89a");
    // The body is a GIF header followed by kMaxBytes + 1024 zero bytes, so it is larger than the
    // limit by 1030 bytes in all.
    huge += QByteArray(BannerDownload::kMaxBytes + 1024, '\0');
    QTest::newRow("huge body") << huge;
}

void TestBanners::badDownloadsShowTheShippedBanner()
{
    QFETCH(QByteArray, served);
    WebPeer web;
    QVERIFY(web.port() > 0);
    if (!served.isEmpty())
        web.serve(u"/images/areklam.gif"_qs, served);
    web.serve(u"/images/areklam1.gif"_qs, m_small);
    pointAt(web.port());
    QVERIFY(m_fx->folder.writeFile(u"areklam.gif"_qs, m_orange)); // a good banner of an earlier start

    BannerPlayer first, second;
    load(first, second);
    QCOMPARE(first.currentFile(), BannerLoader::fallbackFile());
    QCOMPARE(second.currentFile(), m_fx->folder.filePath(u"areklam1.gif"_qs));
    QCOMPARE(m_fx->folder.readFile(u"areklam.gif"_qs), m_orange); // the good file is kept
    QVERIFY(m_fx->shown.isEmpty());
    const QStringList left = QDir(m_fx->folder.path()).entryList(QDir::Files);
    QCOMPARE(left, (QStringList{u"areklam.gif"_qs, u"areklam1.gif"_qs}));
}

void TestBanners::serverDownShowsTheShippedBanner()
{
    pointAt(closedPort());
    BannerPlayer first, second;
    load(first, second);
    QCOMPARE(first.currentFile(), BannerLoader::fallbackFile());
    QCOMPARE(second.currentFile(), BannerLoader::fallbackFile());
    // With no server answering, no banner file is written to the program folder.
    QVERIFY(!QFile::exists(m_fx->folder.filePath(u"areklam.gif"_qs)));
    QVERIFY(m_fx->shown.isEmpty());
}

void TestBanners::nothingToShowLeavesTheAreaEmpty()
{
    pointAt(closedPort());
    // With the shipped banner gone as well, the loader has no file for either player.
    QVERIFY(QFile::remove(BannerLoader::fallbackFile()));
    BannerPlayer first, second;
    load(first, second);
    QVERIFY(first.currentFile().isEmpty());
    QVERIFY(!first.movie());
    QVERIFY(second.currentFile().isEmpty());
    QVERIFY(m_fx->shown.isEmpty());
}

QTEST_MAIN(TestBanners)
#include "tst_banners.moc"
