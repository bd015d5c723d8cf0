/*
 * Holds the card list's fixed column table and a lookup into it. all() builds the table once on
 * its first call and returns the same list afterwards, so indexes from indexOf stay valid for the
 * whole run.
 */
#include "headless/cardlist/CardColumns.h"

namespace lorvan::app {

const QList<CardColumn> &CardColumns::all()
{
    // Twenty columns. Only the first five are shown at first, and only ADI_SOYADI and UNVANI
    // cannot be hidden. A width of 0 falls back to StandardWidth, so DOGUM_TARIHI is 100 pixels
    // wide.
    static const QList<CardColumn> columns = {
        {QStringLiteral("FIRMA_SAHIS"), QStringLiteral("S/F"), 25, true, true},
        {QStringLiteral("ADI_SOYADI"), QStringLiteral("Adı Soyadı"), 200, true, false},
        {QStringLiteral("UNVANI"), QStringLiteral("Ünvanı"), 200, true, false},
        {QStringLiteral("DOGUM_YERI"), QStringLiteral("Doğum Yeri"), 150, true, true},
        {QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi"), 0, true, true},
        {QStringLiteral("CEP_TEL_1"), QStringLiteral("Cep Tel 1"), 0, false, true},
        {QStringLiteral("CEP_TEL_2"), QStringLiteral("Cep Tel 2"), 0, false, true},
        {QStringLiteral("EV_TEL"), QStringLiteral("Ev Tel"), 0, false, true},
        {QStringLiteral("FAKS"), QStringLiteral("Faks"), 0, false, true},
        {QStringLiteral("GRUP"), QStringLiteral("Grubu"), 0, false, true},
        {QStringLiteral("IS_TEL_1"), QStringLiteral("İş Tel 1"), 0, false, true},
        {QStringLiteral("IS_TEL_2"), QStringLiteral("İş Tel 2"), 0, false, true},
        {QStringLiteral("KAYIT_TARIHI"), QStringLiteral("Kayıt Tarihi"), 0, false, true},
        {QStringLiteral("MESLEGI"), QStringLiteral("Mesleği"), 0, false, true},
        {QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Kod 1"), 0, false, true},
        {QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Kod 2"), 0, false, true},
        {QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Kod 3"), 0, false, true},
        {QStringLiteral("SICIL_NO"), QStringLiteral("Sicil No"), 0, false, true},
        {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi"), 150, false, true},
        {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No"), 0, false, true},
    };
    return columns;
}

// Linear and case-insensitive, so "adi_soyadi" gives 1; keyField()'s KART_ID is not in the table
// and gives -1.
int CardColumns::indexOf(const QString &field)
{
    const auto &columns = all();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace lorvan::app
