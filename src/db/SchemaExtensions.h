#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::db {

class Connection;

// Additions to the database schema made after its first release. Each is added to a database
// that lacks it when a program connects, and adding is idempotent: tables and columns that are
// already there are left as they are, with their data. Nothing is ever removed or changed.
//
// SABLON_OLCU: the exact sheet of a label template, one row per template, keyed by the template's
// SABLON_ID. SABLON keeps its whole millimetres as it always had (whatever reads those keeps
// working); this table holds the lengths as the user typed them, in hundredths of a millimetre
// (6350 = 63.5 mm), so that sheets specified in fractions print where the maker put the labels.
// A template without a row here prints from its SABLON values. Columns:
//   SABLON_ID     the template (SABLON.SABLON_ID); deleting the template deletes this row
//   SOL_BOSLUK, SAG_BOSLUK, UST_BOSLUK, ALT_BOSLUK, SAYFA_ENI, SAYFA_BOYU,
//   ETIKET_ENI, ETIKET_BOYU, YATAY_MESAFE, DIKEY_MESAFE
//                 the same lengths as SABLON's columns of these names, in 0.01 mm
//   URUN          the catalogue sheet the geometry was taken from ("Maker 1234"), or NULL
//   KAYMA_X, KAYMA_Y
//                 the printer offset of the template, in 0.1 mm: everything printed (and written
//                 to PDF) with it moves right and down by this much; negative moves left and up;
//                 NULL is 0. For printers that feed sheets a little off.
class SchemaExtensions {
public:
    // Adds whatever is missing, each definition committed on its own. Two programs connecting at
    // the same moment may both try; the one that finds the addition made by the other succeeds.
    static Result<void> apply(Connection &connection);
};

} // namespace lorvan::db
