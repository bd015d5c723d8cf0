#pragma once

class QWidget;

namespace lorvan::app {

// The main window's "Raporlar" commands that need no set-up window. Both print from the data module's
// card query KartQR.
class CardReportCommands {
public:
    // "Bilgi Formu": the card selected in the main list, on the query as it stands.
    static void bilgiFormu(QWidget *parent = nullptr);
    // "Tek Satırlı": every card in name order; the main list then shows that query.
    static void tekSatirli(QWidget *parent = nullptr);
};

} // namespace lorvan::app
