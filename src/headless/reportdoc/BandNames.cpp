/*
 * Maps each report band type to the Turkish title the designer shows, and keeps one fixed list of
 * the seven types in the order they print, for callers that walk every band kind.
 */
#include "headless/reportdoc/BandNames.h"

namespace lorvan::ui {

using Type = report::ReportBand::Type;

QString bandTitle(Type type)
{
    switch (type) {
    case Type::ReportTitle:
        return QStringLiteral("Rapor Başlığı");
    case Type::PageHeader:
        return QStringLiteral("Sayfa Başlığı");
    case Type::GroupHeader:
        return QStringLiteral("Grup Başlığı");
    case Type::MasterData:
        return QStringLiteral("Veri Bandı");
    case Type::GroupFooter:
        return QStringLiteral("Grup Altlığı");
    case Type::PageFooter:
        return QStringLiteral("Sayfa Altlığı");
    case Type::ReportSummary:
        return QStringLiteral("Rapor Sonu");
    }
    // Only a value outside the listed enumerators gets here, and it gets an empty title.
    return {};
}

const QList<Type> &bandTypes()
{
    static const QList<Type> types{Type::ReportTitle, Type::PageHeader, Type::GroupHeader,  Type::MasterData,
                                   Type::GroupFooter, Type::PageFooter, Type::ReportSummary};
    return types;
}

} // namespace lorvan::ui
