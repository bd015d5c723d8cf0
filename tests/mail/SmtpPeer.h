#pragma once

// A real SMTP server on loopback (Debian's aiosmtpd, through tests/mail/smtp_peer.py) for the
// mail tests: it tells its port and leaves every message it took, parsed by Python's email
// package, as a JSON file.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>

namespace lorvan::test {

class SmtpPeer {
public:
    enum class Mode { Normal, RefuseRecipient, DropData, Silent };

    explicit SmtpPeer(Mode mode = Mode::Normal)
    {
        QStringList args{qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR") + QStringLiteral("/tests/mail/smtp_peer.py"),
                         m_folder.path()};
        if (mode == Mode::RefuseRecipient)
            args << QStringLiteral("--refuse-rcpt");
        else if (mode == Mode::DropData)
            args << QStringLiteral("--drop-data");
        else if (mode == Mode::Silent)
            args << QStringLiteral("--silent");
        // Debian's interpreter: it has python3-aiosmtpd, whatever python3 comes first on PATH.
        m_process.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                          : QStringLiteral("python3"),
                        args);
        while (m_process.waitForReadyRead(10000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                m_port = line.mid(5).toInt();
                break;
            }
        }
        if (m_port == 0)
            qWarning().noquote() << "smtp peer:" << m_process.readAllStandardError();
    }
    ~SmtpPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }

    // The messages taken so far, in order of arrival.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> list;
        for (int n = 1;; ++n) {
            QFile f(QDir(m_folder.path()).filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            list << QJsonDocument::fromJson(f.readAll()).object();
        }
        return list;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

} // namespace lorvan::test
