/*
 * Keeps the database column names of the card and their Turkish captions in one fixed, ordered
 * list, and looks a caption up by its column name. all() builds the list once and hands out the
 * same instance. of() searches that instance from the front, so a caption always comes from the
 * entries all() lists.
 */
#include "core/text/CardCaptions.h"

namespace lorvan::text {

const QList<CardCaption> &CardCaptions::all()
{
    // A function-local static: built on the first call, with initialisation that C++ makes
    // thread-safe, and kept for the rest of the run, so the returned reference stays valid. The
    // order of the 45 entries is the order every caller sees, and no column name appears twice.
    static const QList<CardCaption> table = {
        {QStringLiteral("ADI"), QStringLiteral("Adı")},
        {QStringLiteral("SOYADI"), QStringLiteral("Soyadı")},
        {QStringLiteral("UNVANI"), QStringLiteral("Ünvanı")},
        {QStringLiteral("KARIYER"), QStringLiteral("Kariyer")},
        {QStringLiteral("MESLEGI"), QStringLiteral("Mesleği")},
        {QStringLiteral("GRUP"), QStringLiteral("Grubu")},
        {QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Kod 1")},
        {QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Kod 2")},
        {QStringLiteral("OZEL_KOD_3"), QStringLiteral("Özel Kod 3")},
        {QStringLiteral("IS_ADRES_1"), QStringLiteral("İş Adresi 1")},
        {QStringLiteral("IS_ADRES_2"), QStringLiteral("İş Adresi 2")},
        {QStringLiteral("IS_IL"), QStringLiteral("İş İl")},
        {QStringLiteral("IS_ILCE"), QStringLiteral("İş İlçe")},
        {QStringLiteral("IS_TEL_1"), QStringLiteral("İş Tel 1")},
        {QStringLiteral("IS_TEL_2"), QStringLiteral("İş Tel 2")},
        {QStringLiteral("IS_DAHILI_1"), QStringLiteral("İş Dahili 1")},
        {QStringLiteral("IS_DAHILI_2"), QStringLiteral("İş Dahili 2")},
        {QStringLiteral("IS_POSTA_KODU"), QStringLiteral("İş Posta Kodu")},
        {QStringLiteral("FAKS"), QStringLiteral("Faks")},
        {QStringLiteral("WEB"), QStringLiteral("Web")},
        {QStringLiteral("MAIL"), QStringLiteral("E-Mail")},
        {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")},
        {QStringLiteral("BANKA_1"), QStringLiteral("Banka 1")},
        {QStringLiteral("BANKA_2"), QStringLiteral("Banka 2")},
        {QStringLiteral("HESAP_NO_1"), QStringLiteral("Hesap No 1")},
        {QStringLiteral("HESAP_NO_2"), QStringLiteral("Hesap No 2")},
        {QStringLiteral("EV_ADRES_1"), QStringLiteral("Ev Adresi 1")},
        {QStringLiteral("EV_ADRES_2"), QStringLiteral("Ev Adresi 2")},
        {QStringLiteral("EV_IL"), QStringLiteral("Ev İl")},
        {QStringLiteral("EV_ILCE"), QStringLiteral("Ev İlçe")},
        {QStringLiteral("EV_TEL"), QStringLiteral("Ev Tel")},
        {QStringLiteral("CEP_TEL_1"), QStringLiteral("Cep Tel 1")},
        {QStringLiteral("CEP_TEL_2"), QStringLiteral("Cep Tel 2")},
        {QStringLiteral("EV_POSTA_KODU"), QStringLiteral("Ev Posta Kodu")},
        {QStringLiteral("SICIL_NO"), QStringLiteral("Sicil No")},
        {QStringLiteral("NICK_NAME"), QStringLiteral("Takma Ad")},
        {QStringLiteral("DOGUM_YERI"), QStringLiteral("Doğum Yeri")},
        {QStringLiteral("DOGUM_TARIHI"), QStringLiteral("Doğum Tarihi")},
        {QStringLiteral("BAGKUR"), QStringLiteral("Bağkur No")},
        {QStringLiteral("SSK"), QStringLiteral("SSK No")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("ISTIHBARAT"), QStringLiteral("İstihbarat")},
        {QStringLiteral("FIRMA_SAHIS"), QStringLiteral("S/F")},
        {QStringLiteral("TCKIMLIK"), QStringLiteral("T.C. Kimlik No")},
    };
    return table;
}

// Linear search over the 45 entries with an exact, case-sensitive compare: "IS_IL" gives "İş İl",
// while "is_il" or a column outside the list gives an empty string.
QString CardCaptions::of(const QString &column)
{
    for (const CardCaption &entry : all())
        if (entry.column == column)
            return entry.caption;
    // Not found: an empty caption, which no entry of the list has, so an empty result always means
    // the column is unknown.
    return {};
}

} // namespace lorvan::text
