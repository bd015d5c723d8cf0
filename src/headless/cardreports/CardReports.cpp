/*
 * Supplies what the printed card lists need: the statements for the card query, the layout and
 * Rapor.ini paths, and the footer values. It also runs a layout over a dataset. prepare wraps the
 * caller's variable provider so that the footer variables are answered first. answerTip uses
 * reopen to change the dataset's order while the report runs, and DatasetSource then reads the
 * dataset as it stands.
 */
#include "headless/cardreports/CardReports.h"

#include "core/report/Report.h"
#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "headless/cardio/CardQrVCard.h"
#include "headless/cardreports/DatasetSource.h"

#include <QDir>

namespace lorvan::app {

QString CardReports::nameOrder() { return QStringLiteral("SELECT * FROM KART ORDER BY ADI_SOYADI"); }

QString CardReports::directoryOrder(Order order)
{
    return order == Order::Title ? QStringLiteral("SELECT * FROM KART ORDER BY UNVANI") : nameOrder();
}

QString CardReports::groupList(bool allGroups, const QString &groupText)
{
    // A group text of blanks only lists every card. Any other text is quoted untrimmed, so
    // trailing blanks must match GRUP exactly.
    if (allGroups || groupText.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM KART ORDER BY GRUP,ADI_SOYADI");
    return QStringLiteral("SELECT * FROM KART WHERE GRUP=") + db::Statement::quoted(groupText)
           + QStringLiteral(" ORDER BY GRUP,ADI_SOYADI");
}

QString CardReports::layoutPath(const QString &name)
{
    // For example, kRehber gives "Rehber.fr3" in the report folder.
    return QDir(settings::ProgramFolder::reportFolder()).filePath(name + QStringLiteral(".fr3"));
}

QString CardReports::footerIniPath() { return settings::ProgramFolder::iniFile(QStringLiteral("Rapor.ini")); }

QVariant CardReports::footerValue(const QString &variable)
{
    // Variable names are upper-cased first, so "firma_tel" is answered like "FIRMA_TEL".
    const QString key = variable.toUpper();
    QString iniKey;
    QString fallback; // what the shipped Rapor.ini says, for a folder without it
    if (key == QLatin1String("FIRMA_ADI")) {
        iniKey = QStringLiteral("Firma");
        fallback = QStringLiteral("Lorvan Yazılım");
    } else if (key == QLatin1String("FIRMA_TEL")) {
        iniKey = QStringLiteral("Telefon");
        fallback = QStringLiteral("0212 000 00 00");
    } else if (key == QLatin1String("FIRMA_WEB")) {
        iniKey = QStringLiteral("Web");
        fallback = QStringLiteral("www.lorvan.com.tr");
    } else {
        // Any other name gives an invalid QVariant, which prepare reads as "not a footer
        // variable".
        return {};
    }
    settings::IniFile ini;
    // The fallback applies when the file does not load or the "Alt Bilgi" section lacks the key.
    // The key is looked for without regard to letter case.
    if (!ini.load(footerIniPath()) || !ini.keys(QStringLiteral("Alt Bilgi")).contains(iniKey, Qt::CaseInsensitive))
        return fallback;
    return ini.value(QStringLiteral("Alt Bilgi"), iniKey);
}

Result<void> CardReports::reopen(db::Dataset *dataset, const QString &sql)
{
    // The dataset is closed before its statement is changed, and then opened again with the new
    // statement.
    dataset->close();
    dataset->setSelectSql(sql);
    return dataset->open();
}

QVariant CardReports::answerTip(db::Dataset *dataset, Order order, Error *error)
{
    // The error is stored only when a pointer was given. The "A"/"U" answer is returned even when
    // the re-open fails.
    if (auto opened = reopen(dataset, directoryOrder(order)); !opened && error)
        *error = opened.error();
    return order == Order::Title ? QStringLiteral("U") : QStringLiteral("A");
}

Result<report::PreparedReport> CardReports::prepare(const report::Report &layout, db::Dataset *dataset,
                                                    const QString &datasetName,
                                                    const report::ReportRunner::VariableProvider &provider,
                                                    const Error *providerError)
{
    DatasetSource source(dataset);
    report::ReportRunner runner(layout);
    runner.setDataSource(datasetName, &source);
    runner.setVCardMaker(&cardio::CardQrVCard::text);
    // The lambda holds the provider by reference. This is valid only because run() finishes inside
    // this function.
    runner.setVariableProvider([&provider](const QString &name) {
        const QVariant footer = footerValue(name);
        if (footer.isValid())
            return footer;
        // With an empty provider, non-footer variables get an invalid QVariant.
        return provider ? provider(name) : QVariant();
    });
    auto prepared = runner.run();
    // The provider fills *providerError during run(). Any message there replaces the prepared
    // report with that error.
    if (providerError && !providerError->message.isEmpty())
        return *providerError;
    return prepared;
}

} // namespace lorvan::app
