#pragma once

// The two independent readers of the exported workbooks: python3-xlrd (through tests/xls/read_xls.py)
// and LibreOffice headless converting every sheet to CSV.

#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtDebug>

#include "support/CsvText.h"

namespace lorvan::test {

// One workbook as xlrd sees it: every sheet's rows, each cell as [type, value].
inline QJsonObject readWithXlrd(const QString &file, const QString &onlyRows = QString())
{
    QStringList args{sourceFolder() + u"/tests/xls/read_xls.py"_qs};
    if (!onlyRows.isEmpty())
        args << u"--rows"_qs << onlyRows;
    args << file;
    QProcess p;
    p.start(QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        qWarning().noquote() << "xlrd:" << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
}

// Every sheet of the workbook through LibreOffice, rows of all sheets one after the other (sheets
// in order), as the cells are shown. Empty on failure.
inline QList<QList<QStringList>> readWithLibreOffice(const QString &file)
{
    QTemporaryDir out;
    QTemporaryDir profile;
    QProcess p;
    p.start(u"soffice"_qs,
            {u"-env:UserInstallation=file://"_qs + profile.path(), u"--headless"_qs, u"--norestore"_qs,
             u"--convert-to"_qs, u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"_qs,
             u"--outdir"_qs, out.path(), file});
    if (!p.waitForFinished(900000) || p.exitCode() != 0) {
        qWarning().noquote() << "soffice:" << p.readAllStandardError();
        return {};
    }
    QList<QList<QStringList>> sheets;
    QStringList csvs = QDir(out.path()).entryList({u"*.csv"_qs}, QDir::Files, QDir::Name);
    // "<name>-<sheet>.csv": the continuation sheets "Kartlar (2)" … sort after "Kartlar".
    std::sort(csvs.begin(), csvs.end(),
              [](const QString &a, const QString &b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    for (const QString &name : csvs) {
        QFile f(QDir(out.path()).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        sheets << parseCsv(QString::fromUtf8(f.readAll()));
    }
    return sheets;
}

} // namespace lorvan::test
