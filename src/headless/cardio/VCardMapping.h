#pragma once

#include "headless/cardio/CardRecord.h"
#include "headless/cardio/VCard.h"

#include <QByteArray>
#include <QList>

namespace lorvan::cardio {

// Between vCards and KART columns.
//   N → SOYADI (family name and suffix), ADI (prefix, given and additional names); FN alone → ADI
//   ORG → UNVANI; TITLE → KARIYER; ROLE → MESLEGI; NICKNAME → NICK_NAME
//   TEL: CELL → CEP_TEL_1/2, FAX → FAKS, HOME → EV_TEL, WORK → IS_TEL_1/2, untyped → the first free
//        of CEP_TEL_1/2, IS_TEL_1/2, EV_TEL
//   EMAIL → MAIL; URL → WEB; ADR: WORK → IS_…, HOME → EV_… (street → ADRES_1, extended address →
//        ADRES_2, region → IL, locality → ILCE (IL when there is no region), postal code → POSTA_KODU)
//   BDAY → DOGUM_TARIHI; NOTE → NOTLAR; PHOTO → KART_RESMI; CATEGORIES → GRUP (the first one)
//   KIND:org (4.0) or X-ABSHOWAS:COMPANY → FIRMA_SAHIS "F", else "S"
//   X-LORVAN-<COLUMN>: the KART columns no standard property carries (our own export writes them)
// What finds no column (a third mobile number, a second mail, a second address of a kind) is added
// to NOTLAR as a line "TEL: …", "EMAIL: …", "ADR: …", and the card carries a warning.
class VCardMapping {
public:
    enum class Version { V30, V40 };

    static CardRecord toRecord(const VCard &card);
    // The card's content lines, ready for the writer (BEGIN, VERSION and END not included).
    static QList<VCardProperty> fromRecord(const CardRecord &record, Version version);
    // The KART columns that the X-LORVAN- properties carry.
    static const QStringList &extraColumns();
    // A date from BDAY's forms: 1970-03-14, 19700314, 1970-03-14T00:00:00Z; invalid otherwise.
    static QDate parseDate(const QString &text);
    // "JPEG", "PNG", "GIF", "BMP" from the bytes; empty when unknown.
    static QString imageType(const QByteArray &bytes);
};

} // namespace lorvan::cardio
