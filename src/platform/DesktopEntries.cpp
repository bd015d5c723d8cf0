/*
 * Writes application menu desktop entries for the programs found in a given folder. A fixed table
 * holds each program's executable name and menu texts. install keeps the table entries whose
 * executable exists and can be run, creates the applications folder under XDG_DATA_HOME or
 * ~/.local/share, and writes one file per program through AtomicFile. The Exec line reuses
 * Autostart::quotedExec.
 */
#include "platform/DesktopEntries.h"

#include "core/files/AtomicFile.h"
#include "platform/Autostart.h"

#include <QDir>
#include <QFileInfo>

namespace lorvan::platform {

namespace {

struct Entry {
    // This one name gives the executable's file, the icon icons/<program>.svg, the .desktop file
    // name and the StartupWMClass.
    QString program; // executable and icon name in the program folder
    QString name;
    QString genericName;
    QString comment;
    QString categories;
};

const QList<Entry> &entries()
{
    // The table's order sets the order of fileNames and of the paths install returns, with the
    // main program first.
    static const QList<Entry> list{
        {QStringLiteral("Lorvan20"), QStringLiteral("Velmor Lorvan 2.0"), QStringLiteral("Kişi Yöneticisi"),
         QStringLiteral("Kartlar, gruplar, notlar, ajanda ve etiket basımı"),
         QStringLiteral("Office;ContactManagement;")},
        {QStringLiteral("LorvanTray"), QStringLiteral("Lorvan Tray"), QStringLiteral("Hatırlatıcı"),
         QStringLiteral("Ajanda hatırlatmaları ve masaüstü notları"), QStringLiteral("Office;Calendar;")},
    };
    return list;
}

// A string value of a desktop entry: a backslash and line ends are escaped.
QString entryString(QString text)
{
    // The backslash is replaced first; otherwise the backslashes added for \n and \r would be
    // doubled again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

} // namespace

QString DesktopEntries::folder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG base directories must be absolute; a relative one is ignored.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

QStringList DesktopEntries::fileNames()
{
    QStringList out;
    for (const Entry &e : entries())
        out << e.program + QStringLiteral(".desktop");
    return out;
}

Result<QStringList> DesktopEntries::install(const QString &programFolder)
{
    // Made absolute so that the Exec and Icon paths written into the entries do not depend on the
    // current folder.
    const QDir programs(QFileInfo(programFolder).absoluteFilePath());
    QList<Entry> present;
    for (const Entry &e : entries()) {
        const QFileInfo exe(programs.filePath(e.program));
        if (exe.isFile() && exe.isExecutable())
            present.append(e);
    }
    if (present.isEmpty())
        return Error{QStringLiteral("Program klasöründe Lorvan20 de LorvanTray de yok: ") + programs.path(), {}};
    if (!QDir().mkpath(folder()))
        return Error{QStringLiteral("Uygulama menüsü klasörü oluşturulamadı: ") + folder(), {}};
    QStringList written;
    for (const Entry &e : std::as_const(present)) {
        const QString exe = programs.filePath(e.program);
        // A line end would split the Exec line, and quotedExec escapes quotes and backslashes but
        // not line ends.
        if (exe.contains(QLatin1Char('\n')))
            return Error{QStringLiteral("Uygulama menüsü kaydı yazılamadı: geçersiz program yolu."), {}};
        const QString icon = programs.filePath(QStringLiteral("icons/") + e.program + QStringLiteral(".svg"));
        QString text = QStringLiteral("[Desktop Entry]\n"
                                      "Type=Application\n"
                                      "Version=1.0\n"
                                      "Name=%1\n"
                                      "GenericName=%2\n"
                                      "Comment=%3\n"
                                      "Exec=%4\n")
                           .arg(e.name, e.genericName, e.comment, Autostart::quotedExec(exe));
        // Without the SVG file the entry gets no Icon key at all.
        if (QFileInfo(icon).isFile())
            text += QStringLiteral("Icon=%1\n").arg(entryString(icon));
        text += QStringLiteral("Terminal=false\n"
                               "Categories=%1\n"
                               "StartupWMClass=%2\n")
                    .arg(e.categories, e.program);
        const QString path = folder() + QLatin1Char('/') + e.program + QStringLiteral(".desktop");
        files::AtomicFile file(path);
        // A failure on one program returns at once; entries already written stay on disk and are
        // not listed.
        if (!file.open() || file.write(text.toUtf8()) < 0 || !file.commit())
            return Error{QStringLiteral("Uygulama menüsü kaydı yazılamadı: ") + file.errorString(), {}};
        written << path;
    }
    return written;
}

} // namespace lorvan::platform
