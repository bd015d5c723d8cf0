/*
 * Owns the connection, its single transaction, nine datasets that all run through that
 * transaction, and five preset message boxes. The constructor sets every dataset's statements,
 * object name and commit step, then records itself as the global instance. After each post, and
 * after most deletions, the shared commit step commits while keeping the transaction open, and
 * execEtiketQR commits its own update the same way. Destruction closes the datasets before the
 * connection and clears the global pointer.
 */
#include "app/data/TDM.h"

#include "core/Clock.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Turkish.h"
#include "db/ProgramDatabase.h"
#include "db/SchemaExtensions.h"
#include "db/Statement.h"
#include "headless/data/DatasetStatements.h"
#include "ui/GridLayoutAdapter.h"
#include "ui/MessageBox.h"

#include <QDateTime>

#include <exception>

namespace lorvan::app {

using ui::MessageBox;

namespace {
// Each constructor sets this, and only the destructor of the same object clears it, so a newer TDM
// takes over and an older one's destruction does not erase it.
TDM *g_instance = nullptr;

// Fills all five statements of a dataset from one table description; an empty generator leaves the
// key without a generator.
void configure(db::Dataset &ds, const QString &table, const QString &key, const QStringList &insertColumns,
               const QStringList &refreshColumns, const QString &generator)
{
    const auto s = DatasetStatements::build(table, key, insertColumns, refreshColumns);
    ds.setSelectSql(s.select);
    ds.setInsertSql(s.insert);
    ds.setModifySql(s.modify);
    ds.setDeleteSql(s.remove);
    ds.setRefreshSql(s.refresh);
    if (!generator.isEmpty())
        ds.setGenerator(generator, key);
}
} // namespace

// SoruSor has no text of its own: it shows whatever setText last gave it.
TDM::TDM()
    : KayitTamamla(QStringLiteral(".:: ! ::."), MessageBox::Icon::Warning, MessageBox::Buttons::Ok,
                   QStringLiteral("Lütfen Önce Kayıt İşlemini Tamamlayınız..")),
      VazgecSor(QStringLiteral(".:: ? ::."), MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                QStringLiteral("Kayıt İşleminden Vazgeçmek İstediğinizden Emin misiniz ?")),
      SilSor(QStringLiteral(".:: ? ::."), MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
             QStringLiteral("Bu Kaydı Silmek İstediğinizden Emin misiniz ?")),
      MesajVer(QStringLiteral(".:: ! ::."), MessageBox::Icon::Information, MessageBox::Buttons::Ok,
               QStringLiteral("Excel'e gönderme işlemi tamamlandı..")),
      SoruSor(QStringLiteral(".:: ? ::."), MessageBox::Icon::Question, MessageBox::Buttons::YesNo, QString())
{
    setObjectName(QStringLiteral("DM"));
    setUpDatasets();
    // The instance is published last, after every dataset is set up.
    g_instance = this;
}

TDM::~TDM()
{
    // Datasets are closed before the connection they run on.
    closeAll();
    VMDB.close();
    if (g_instance == this)
        g_instance = nullptr;
}

TDM *TDM::instance() { return g_instance; }

// A constructor exception becomes an Error carrying its text, decoded from the local 8-bit
// encoding, instead of escaping to the caller.
Result<std::unique_ptr<TDM>> TDM::create()
{
    try {
        return std::make_unique<TDM>();
    } catch (const std::exception &e) {
        return Error{QString::fromLocal8Bit(e.what()), {}};
    }
}

void TDM::setUpDatasets()
{
    const QString kart = QStringLiteral("KART");
    KartQR.setSelectSql(QStringLiteral("select * from KART"));
    // The two query datasets get only a select here, with no insert, modify or delete statements.
    EtiketQR.setSelectSql(QStringLiteral("select * from KART"));

    configure(KartTB, kart, QStringLiteral("KART_ID"), columns::kartInsert(false), columns::kartInOrder(false),
              QStringLiteral("GEN_KART_ID"));
    // EtiketTB edits the same KART table with the column lists chosen by true and no generator.
    configure(EtiketTB, kart, QStringLiteral("KART_ID"), columns::kartInsert(true), columns::kartInOrder(true),
              QString());
    configure(GrupTB, QStringLiteral("GRUP"), QStringLiteral("GRUP_ID"), columns::grupInsert(), columns::grupInOrder(),
              QStringLiteral("GEN_GRUP_ID"));
    configure(NotlarTB, QStringLiteral("NOTLAR"), QStringLiteral("NOTLAR_ID"), columns::notlarInsert(),
              columns::notlarInOrder(), QStringLiteral("GEN_NOTLAR_ID"));
    configure(AjandaTB, QStringLiteral("AJANDA"), QStringLiteral("AJANDA_ID"), columns::ajandaInsert(),
              columns::ajandaInOrder(), QStringLiteral("GEN_AJANDA_ID"));
    configure(SablonTB, QStringLiteral("SABLON"), QStringLiteral("SABLON_ID"), columns::sablonInsert(),
              columns::sablonInOrder(), QStringLiteral("GEN_SABLON_ID"));
    configure(AlanTB, QStringLiteral("ALANLAR"), QStringLiteral("ALANLAR_ID"), columns::alanlarInsert(),
              columns::alanlarInOrder(), QStringLiteral("GEN_ALANLAR_ID"));

    const struct {
        db::Dataset *ds;
        const char *name;
    } named[] = {{&KartQR, "KartQR"},     {&KartTB, "KartTB"},     {&GrupTB, "GrupTB"},
                 {&NotlarTB, "NotlarTB"}, {&AjandaTB, "AjandaTB"}, {&SablonTB, "SablonTB"},
                 {&AlanTB, "AlanTB"},     {&EtiketTB, "EtiketTB"}, {&EtiketQR, "EtiketQR"}};
    for (const auto &n : named)
        n.ds->setObjectName(QString::fromLatin1(n.name));

    // One commit step is shared by every dataset; it ignores which dataset called it and commits
    // the whole transaction.
    const db::Dataset::CommitStep commit = [this](db::Dataset *ds) { return KartTBAfterPost(ds); };
    for (db::Dataset *ds : {&KartTB, &GrupTB, &NotlarTB, &AjandaTB, &SablonTB, &AlanTB})
        ds->setCommitStep(commit, true);
    // A deletion through the label selection dataset waits for the next commit of any dataset.
    EtiketTB.setCommitStep(commit, false);

    // Only NotlarTB gets an after-insert handler.
    connect(&NotlarTB, &db::Dataset::afterInsert, this, &TDM::NotlarTBAfterInsert);
}

QList<db::Dataset *> TDM::datasets()
{
    return {&KartQR, &KartTB, &GrupTB, &NotlarTB, &AjandaTB, &SablonTB, &AlanTB, &EtiketTB, &EtiketQR};
}

// Reconnecting is allowed: the datasets and the old connection are closed first, so none stays
// bound to the previous database. A failed open returns its error without touching the schema;
// otherwise the schema extensions decide the result.
Result<void> TDM::connectTo(const QString &databaseName)
{
    closeAll();
    VMDB.close();
    if (auto opened = VMDB.open(db::ProgramDatabase::paramsFor(databaseName)); !opened)
        return opened;
    return db::SchemaExtensions::apply(VMDB);
}

QString TDM::BuyukYap(const QString &text) { return text::Turkish::buyukYap(text); }

QString TDM::layoutPath(const QString &name) { return settings::ProgramFolder::iniFile(name + QStringLiteral(".ini")); }

Result<void> TDM::GKaydet(const QTableView *view, const QString &name) const
{
    return ui::GridLayoutAdapter::save(view, layoutPath(name));
}

void TDM::GYukle(QTableView *view, const QString &name) const
{
    ui::GridLayoutAdapter::restore(view, layoutPath(name));
}

// EtiketQR is closed before its select text is replaced, so afterwards it holds the update text.
// The statement itself runs directly on VMTS, and ensureStarted starts the transaction if needed.
Result<int> TDM::execEtiketQR(const QString &sql)
{
    EtiketQR.close();
    EtiketQR.setSelectSql(sql);
    if (auto started = VMTS.ensureStarted(); !started)
        return started.error();
    db::Statement st(&VMTS, sql);
    auto rows = st.execute();
    if (!rows)
        return rows.error();
    if (auto c = VMTS.commitRetaining(); !c) {
        // No flag of this update may be committed later with another change.
        (void)VMTS.undo();
        return c.error();
    }
    return rows.value();
}

// The dataset argument is unused; every caller commits the same transaction and keeps it open.
Result<void> TDM::KartTBAfterPost(db::Dataset *) { return VMTS.commitRetaining(); }

void TDM::NotlarTBAfterInsert()
{
    // The note is stamped when it is begun, before the user types anything.
    (void)NotlarTB.setField(QStringLiteral("DURUM"), 0);
    (void)NotlarTB.setField(QStringLiteral("KAYIT_TARIHI"), Clock::now());
}

// Walks the same nine datasets that datasets() lists, in that order.
void TDM::closeAll()
{
    for (db::Dataset *ds : datasets())
        ds->close();
}

} // namespace lorvan::app
