#include "core/text/Trim.h"

#include <QTest>

using lorvan::text::Trim;

// The one trim of typed names, notes and search texts: only characters up to the blank go, and only at the
// ends, so that a name made of blanks and line breaks counts as empty while other characters keep their place.
class TstTrim : public QObject {
    Q_OBJECT
private slots:
    void blanksAndControls_data();
    void blanksAndControls();
};

void TstTrim::blanksAndControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString nbsp(QChar(0x00A0));
    const QString lineSeparator(QChar(0x2028));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ") << QString();
    QTest::newRow("controls only") << QStringLiteral("\t\r\n\x01\x1f") << QString();
    QTest::newRow("nul at both ends") << QString(QChar(0)) + QStringLiteral("Ali") + QChar(0) << QStringLiteral("Ali");
    QTest::newRow("blanks around") << QStringLiteral("  Ali  ") << QStringLiteral("Ali");
    QTest::newRow("inner blank and tab kept") << QStringLiteral("\tAli \tVeli\n") << QStringLiteral("Ali \tVeli");
    QTest::newRow("turkish letters") << QStringLiteral(" İğdır Şube ") << QStringLiteral("İğdır Şube");
    QTest::newRow("no-break space kept") << nbsp + QStringLiteral("Ali") + nbsp << nbsp + QStringLiteral("Ali") + nbsp;
    QTest::newRow("line separator kept") << lineSeparator << lineSeparator;
    QTest::newRow("delete kept") << QStringLiteral("\x7f") << QStringLiteral("\x7f");
    QTest::newRow("nothing to trim") << QStringLiteral("Ali") << QStringLiteral("Ali");
}

void TstTrim::blanksAndControls()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Trim::blanksAndControls(text), expected);
}

QTEST_GUILESS_MAIN(TstTrim)
#include "tst_trim.moc"
