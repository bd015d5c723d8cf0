#pragma once

#include "app/data/MessageDialog.h"
#include "core/Result.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <QObject>
#include <QString>

#include <memory>

class QTableView;

namespace lorvan::app {

// The main program's data module: the one connection and transaction, one dataset per table
// (two over KART) and two queries, the commit rule, the shared message boxes, the Turkish
// upper-casing of search text and the grid layout store. Created once at start, before any
// window but the splash, and kept until the program ends.
class TDM : public QObject {
    Q_OBJECT
public:
    TDM();
    ~TDM() override;

    // The one instance while it lives (the program's DM).
    static TDM *instance();
    static Result<std::unique_ptr<TDM>> create();

    db::Connection VMDB;
    db::Transaction VMTS{&VMDB};

    db::Dataset KartQR{&VMTS};
    db::Dataset KartTB{&VMTS};
    db::Dataset GrupTB{&VMTS};
    db::Dataset NotlarTB{&VMTS};
    db::Dataset AjandaTB{&VMTS};
    db::Dataset SablonTB{&VMTS};
    db::Dataset AlanTB{&VMTS};
    db::Dataset EtiketTB{&VMTS};
    db::Dataset EtiketQR{&VMTS};

    MessageDialog KayitTamamla;
    MessageDialog VazgecSor;
    MessageDialog SilSor;
    MessageDialog MesajVer;
    MessageDialog SoruSor;

    // Connects VMDB to the database (user and password from the server settings).
    Result<void> connectTo(const QString &databaseName);

    // Turkish upper case of a search text, byte for byte in the Windows-1254 code page.
    static QString BuyukYap(const QString &text);

    // Grid layouts, one file per name in IniFile/ ("ANA" -> IniFile/ANA.ini).
    Result<void> GKaydet(const QTableView *view, const QString &name) const;
    void GYukle(QTableView *view, const QString &name) const;
    static QString layoutPath(const QString &name);

    // Runs an update through EtiketQR's statement text and commits it (label selection).
    Result<int> execEtiketQR(const QString &sql);

    // The commit rule: every store (and, but for EtiketTB, every deletion) is committed at once,
    // keeping the transaction open. It runs inside the dataset's post or delete, so a refused commit
    // fails the store itself: the change is taken back and the row stays in editing, and the caller
    // shows the error.
    Result<void> KartTBAfterPost(db::Dataset *dataset);
    void NotlarTBAfterInsert();

    // Closes every dataset (the main window does this when it closes).
    void closeAll();

    QList<db::Dataset *> datasets();

private:
    void setUpDatasets();
};

} // namespace lorvan::app
