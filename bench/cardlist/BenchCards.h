/*
 * Sets up the card list benchmarks. createCards builds a new database from the schema and fills
 * KART with generated cards. dataModuleWithCards runs createCards in a temporary folder and
 * connects a fresh data module to the resulting file. bareFetch times a statement run straight
 * through the Firebird interfaces, on a connection and transaction the caller passes, such as that
 * data module's. The data module must exist before bareFetch can borrow its connection and
 * transaction, so callers create it first.
 */
#pragma once

// What the card list benchmarks share: a temporary database with generated cards (one prepared
// insert, one commit) and the baseline, a bare fetch of a statement straight through the Firebird API.

#include "app/data/TDM.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

// Returns true only when the database was created, opened, filled and committed. A failing create,
// open or insert prints its reason first.
inline bool createCards(const QString &path, int count)
{
    using namespace lorvan::db;
    if (auto created = Connection::createDatabase(path, Schema::sql()); !created) {
        std::fprintf(stderr, "create: %s\n", qPrintable(created.error().message));
        return false;
    }
    Connection connection;
    ConnectionParams params;
    params.database = path;
    if (auto opened = connection.open(params); !opened) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return false;
    }
    static const QStringList given = {u"Ahmet"_qs,   u"Ayşe"_qs,   u"Ali"_qs,    u"Çağrı"_qs,
                                      u"İbrahim"_qs, u"Işıl"_qs,   u"Ömer"_qs,   u"Şükrü"_qs,
                                      u"Üzeyir"_qs,  u"Gülşen"_qs, u"Zeynep"_qs, u"Hatice"_qs};
    static const QStringList family = {u"Yılmaz"_qs, u"Şahin"_qs, u"Çelik"_qs, u"Öztürk"_qs, u"Doğan"_qs,   u"Kılıç"_qs,
                                       u"Işık"_qs,   u"Uğur"_qs,  u"Akgül"_qs, u"Ersoy"_qs,  u"Kalender"_qs};
    static const QStringList firms = {u"Ticaret Ltd. Şti."_qs, u"İnşaat A.Ş."_qs, u"Gıda San. ve Tic. A.Ş."_qs,
                                      u"Kalite Danışmanlık"_qs};
    Transaction tra(&connection);
    Statement insert(&tra, u"INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, FIRMA_SAHIS, DOGUM_TARIHI, DOGUM_YERI, "
                           "KAYIT_TARIHI, IS_TEL_1, CEP_TEL_1, MAIL, GRUP) VALUES (:ID, :ADI, :SOYADI, :UNVANI, :FS, "
                           ":DOGUM, :YER, :KAYIT, :TEL, :CEP, :MAIL, :GRUP)"_qs);
    const QDateTime now(QDate(2026, 12, 1), QTime(10, 0));
    for (int i = 1; i <= count; ++i) {
        // Every seventh card is a firm: it gets a title from firms and FIRMA_SAHIS "F". The rest
        // get "S" and a null title.
        const bool firm = i % 7 == 0;
        insert.setParam(u"ID"_qs, i);
        // Names step by seven through the twelve given names, so i = 5 picks index 35 % 12 = 11,
        // "Hatice".
        insert.setParam(u"ADI"_qs, given.at((i * 7) % given.size()));
        // Surnames change every third card, so cards 3, 4 and 5 all get index 1, "Şahin".
        insert.setParam(u"SOYADI"_qs, family.at((i / 3) % family.size()));
        insert.setParam(u"UNVANI"_qs, firm ? QVariant(firms.at(i % firms.size())) : QVariant());
        insert.setParam(u"FS"_qs, firm ? u"F"_qs : u"S"_qs);
        // Birth dates fall within 24,000 days after 1 January 1940, so none is later than 2005.
        insert.setParam(u"DOGUM"_qs, QDateTime(QDate(1940, 1, 1).addDays((i * 37) % 24000), QTime(0, 0)));
        insert.setParam(u"YER"_qs, i % 2 ? u"İstanbul"_qs : u"Çanakkale"_qs);
        // Registration times step back ten minutes per card from a fixed moment. Card 1 is the
        // newest, and card 100,000 lies 60,000,000 seconds, about 694 days, earlier.
        insert.setParam(u"KAYIT"_qs, now.addSecs(-qint64(i) * 600));
        insert.setParam(u"TEL"_qs, u"0212 %1"_qs.arg(i, 7, 10, QLatin1Char('0')));
        // Both numbers are the ID zero-padded: card 42 gets "0212 0000042" and "05000000042".
        insert.setParam(u"CEP"_qs, u"05%1"_qs.arg(i, 9, 10, QLatin1Char('0')));
        insert.setParam(u"MAIL"_qs, u"kisi%1@ornek.com.tr"_qs.arg(i));
        insert.setParam(u"GRUP"_qs, i % 3 ? u"Müşteri"_qs : u"Tedarikçi"_qs);
        if (auto done = insert.execute(); !done) {
            std::fprintf(stderr, "insert: %s\n", qPrintable(done.error().message));
            return false;
        }
    }
    return tra.commit().ok();
}

// The baseline: the statement prepared, its rows fetched into the message buffer and touched.
// Returns milliseconds, or -1 on an error.
inline double bareFetch(lorvan::db::Connection &connection, lorvan::db::Transaction &tra, const QString &sql,
                        qint64 *rows)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    // The wrapper turns every failing call into an FbException, which is caught below; its status
    // is disposed at the end on both paths.
    ThrowStatusWrapper st(master->getStatus());
    double ms = -1;
    // The statement text as the data layer sends it: Windows-1254.
    const auto encoded = lorvan::text::Windows1254::encode(sql);
    if (!encoded)
        return -1;
    const QByteArray bytes = encoded.value();
    try {
        (void)tra.ensureStarted();
        QElapsedTimer timer;
        timer.start();
        // A length of 0 tells Firebird the text is zero-terminated, which the constData of a
        // QByteArray is.
        IStatement *stmt = connection.attachment()->prepare(&st, tra.handle(), 0, bytes.constData(), 1,
                                                            IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        // The buffer is sized to one output message, laid out by the metadata; each fetch
        // overwrites it.
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        IResultSet *rs = stmt->openCursor(&st, tra.handle(), nullptr, nullptr, meta, 0);
        qint64 n = 0;
        quint64 touch = 0;
        // Fetching stops at the first result other than RESULT_OK, which is the end of the data;
        // errors throw instead.
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            // Reading one byte per row puts each fetched row to use. Since touch % 1 is always
            // zero, the reported count is just n.
            touch += buffer[0];
            ++n;
        }
        rs->close(&st);
        // The time covers prepare, fetch and close, but not releasing the metadata or freeing the
        // statement.
        ms = double(timer.nsecsElapsed()) / 1e6;
        meta->release();
        stmt->free(&st);
        *rows = n + qint64(touch % 1);
    } catch (const FbException &e) {
        // On an error ms stays -1 and *rows is not written.
        char message[1024];
        master->getUtilInterface()->formatStatus(message, sizeof message, e.getStatus());
        std::fprintf(stderr, "bare fetch: %s\n", message);
    }
    st.dispose();
    return ms;
}

// A data module connected to a new database of `count` generated cards in the temporary folder,
// which also becomes the program folder. Empty when that fails (the reason is printed).
inline std::unique_ptr<lorvan::app::TDM> dataModuleWithCards(const QTemporaryDir &dir, int count)
{
    lorvan::settings::ProgramFolder::setPath(dir.path());
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    QElapsedTimer timer;
    timer.start();
    if (!createCards(path, count))
        return nullptr;
    // The printed load time covers creating the database, every insert and the commit.
    std::printf("loaded %d cards in %.0f ms\n", count, double(timer.elapsed()));
    auto dm = lorvan::app::TDM::create();
    // A failed create and a failed connectTo give the same message.
    if (!dm || !dm.value()->connectTo(path)) {
        std::fprintf(stderr, "cannot connect\n");
        return nullptr;
    }
    // The data module is moved out of the result, and the caller owns it from here.
    return std::move(dm).value();
}

} // namespace bench
