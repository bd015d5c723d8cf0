#pragma once

// The main program's side of the database: a connection of its own that commits every change at once
// (commit retaining), as the main program's data module does, so that the database posts its events.

#include "core/agenda/AgendaEvent.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/agenda/AgendaStorage.h"

#include <QDateTime>
#include <QTest>

#include <memory>

namespace lorvan::test {

class MainProgramSide {
public:
    bool open(const QString &database)
    {
        db::ConnectionParams params;
        params.database = database;
        if (!m_connection.open(params))
            return false;
        m_transaction = std::make_unique<db::Transaction>(&m_connection);
        m_agenda = std::make_unique<agenda::AgendaStorage>(m_transaction.get());
        return true;
    }

    ~MainProgramSide()
    {
        m_agenda.reset();
        if (m_transaction)
            (void)m_transaction->commit();
        m_transaction.reset();
        m_connection.close();
    }

    bool exec(const QString &sql, const QVariantHash &params = {})
    {
        db::Statement s(m_transaction.get(), sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.setParam(it.key(), it.value());
        const Result<int> done = s.execute();
        if (!done) {
            qWarning() << done.error().message;
            return false;
        }
        return m_transaction->commitRetaining().ok();
    }

    QVariant value(const QString &sql)
    {
        db::Statement s(m_transaction.get(), sql);
        const Result<QVariant> v = s.scalar();
        (void)m_transaction->commitRetaining();
        return v ? *v : QVariant();
    }

    // A note as the note editor stores it; returns its NOTLAR_ID.
    int addNote(const QString &text, const QString &subject, int durum,
                const QDateTime &recorded = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)))
    {
        const int id = value(QStringLiteral("SELECT GEN_ID(GEN_NOTLAR_ID, 1) FROM RDB$DATABASE")).toInt();
        const bool ok = exec(QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KAYIT_TARIHI, DURUM, ACIKLAMA, KONU) "
                                            "VALUES (:ID, :TARIH, :DURUM, :ACIKLAMA, :KONU)"),
                             {{QStringLiteral("ID"), id},
                              {QStringLiteral("TARIH"), recorded},
                              {QStringLiteral("DURUM"), durum},
                              {QStringLiteral("ACIKLAMA"), text},
                              {QStringLiteral("KONU"), subject}});
        return ok ? id : 0;
    }

    bool setNoteState(int id, int durum)
    {
        return exec(QStringLiteral("UPDATE NOTLAR SET DURUM = :DURUM WHERE NOTLAR_ID = :ID"),
                    {{QStringLiteral("DURUM"), durum}, {QStringLiteral("ID"), id}});
    }

    // An event whose reminder falls due at once: it starts in a minute, reminded a minute before.
    int addEventDueNow(const QString &caption)
    {
        const QDateTime now = QDateTime::currentDateTime();
        agenda::AgendaEvent e = agenda::AgendaEvent::newEvent(now.addSecs(60), now.addSecs(3600));
        e.caption = caption;
        e.setReminder(true);
        e.reminderMinutes = 1;
        const Result<int> id = m_agenda->insert(e);
        return id ? *id : 0;
    }

    // An event with the editor's default reminder (due before the start).
    int addEvent(const QString &caption, const QDateTime &start, const QDateTime &finish)
    {
        agenda::AgendaEvent e = agenda::AgendaEvent::newEvent(start, finish);
        e.caption = caption;
        const Result<int> id = m_agenda->insert(e);
        return id ? *id : 0;
    }

    agenda::AgendaStorage &agenda() { return *m_agenda; }
    db::Transaction *transaction() { return m_transaction.get(); }

private:
    db::Connection m_connection;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<agenda::AgendaStorage> m_agenda;
};

} // namespace lorvan::test
