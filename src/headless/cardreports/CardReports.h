#pragma once

#include "core/Result.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportRunner.h"

#include <QString>
#include <QVariant>

namespace lorvan::db {
class Dataset;
}

namespace lorvan::report {
class Report;
}

namespace lorvan::app {

// What the printed card lists hand to their layouts: the statements they set on the card query, the
// names of the layout files and datasets, the footer's company line, and the run itself.
class CardReports {
public:
    // Layout files in Raporlar/ (with ".fr3").
    static inline const QString kBilgiFormu = QStringLiteral("BilgiFormu");
    static inline const QString kTekSatir = QStringLiteral("TekSatir");
    static inline const QString kGrupLis = QStringLiteral("GrupLis");
    static inline const QString kRehber = QStringLiteral("Rehber");

    // Names under which the card query is offered to the layouts.
    static inline const QString kKartlar = QStringLiteral("Kartlar");
    static inline const QString kGrupKart = QStringLiteral("GrupKart");

    enum class Order { Name, Title };

    // Every card in name order (one-line list, and the card list after a group list).
    static QString nameOrder();
    // Every card in the directory's order.
    static QString directoryOrder(Order order);
    // The group list: every card grouped, or the cards of one group. The group text is used as shown
    // (quoted, not trimmed); a text of blanks only means every card.
    static QString groupList(bool allGroups, const QString &groupText);

    // Raporlar/<name>.fr3 below the program folder, whether it is there or not.
    static QString layoutPath(const QString &name);

    // The footer line's values ("FIRMA_ADI", "FIRMA_TEL", "FIRMA_WEB"), from IniFile/Rapor.ini, section
    // "Alt Bilgi", keys "Firma", "Telefon", "Web". Named apart from the card columns, which a bracket prefers.
    static QVariant footerValue(const QString &variable);
    static QString footerIniPath();

    // Closes the dataset, sets the statement and opens it again.
    static Result<void> reopen(db::Dataset *dataset, const QString &sql);

    // The directory's answer to "TIP": "A" or "U"; at that moment the dataset is re-opened in that order.
    // A failed re-open leaves the dataset closed and the error in *error.
    static QVariant answerTip(db::Dataset *dataset, Order order, Error *error);

    // Runs a layout over the dataset offered under datasetName. Variables other than the footer's are
    // answered by the provider (may be empty); an error it reports through *providerError ends the run.
    static Result<report::PreparedReport> prepare(const report::Report &layout, db::Dataset *dataset,
                                                  const QString &datasetName,
                                                  const report::ReportRunner::VariableProvider &provider = {},
                                                  const Error *providerError = nullptr);
};

} // namespace lorvan::app
