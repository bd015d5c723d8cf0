#include "platform/Autostart.h"

#include "core/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace lorvan::platform {

QString Autostart::folder()
{
    QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // XDG base directories must be absolute; a relative one is ignored.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString Autostart::entryPath(const QString &entryName)
{
    return folder() + QLatin1Char('/') + entryName + QStringLiteral(".desktop");
}

QString Autostart::quotedExec(const QString &program)
{
    QString out = QStringLiteral("\"");
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    // A backslash in a desktop entry's string value is itself escaped once more; "%" starts a field code.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    if (!program.contains(QLatin1Char('%')))
        return out;
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // GLib looks for the program under its name before turning "%%" back into "%", and refuses an
    // entry whose program it cannot find: started through env, the name it looks for is env's.
    return QStringLiteral("env ") + out;
}

Result<void> Autostart::install(const QString &entryName, const QString &displayName, const QString &program)
{
    if (program.contains(QLatin1Char('\n')) || displayName.contains(QLatin1Char('\n')))
        return Error{QStringLiteral("Otomatik başlatma kaydı yazılamadı: geçersiz program yolu."), {}};
    if (!QDir().mkpath(folder()))
        return Error{QStringLiteral("Otomatik başlatma klasörü oluşturulamadı: ") + folder(), {}};
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(displayName, quotedExec(program));
    files::AtomicFile file(entryPath(entryName));
    if (!file.open() || file.write(text.toUtf8()) < 0 || !file.commit())
        return Error{QStringLiteral("Otomatik başlatma kaydı yazılamadı: ") + file.errorString(), {}};
    return success();
}

Result<void> Autostart::remove(const QString &entryName)
{
    const QString path = entryPath(entryName);
    if (QFile::exists(path) && !QFile::remove(path))
        return Error{QStringLiteral("Otomatik başlatma kaydı silinemedi: ") + path, {}};
    return success();
}

} // namespace lorvan::platform
