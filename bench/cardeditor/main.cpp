// Opening the card editor on one card of 100,000 (what the main window does for its current card)
// until the card's values are in the boxes, against the bare single-row query in the same run. The
// editor must read that one row, not the table: the time of opening it on the whole table is printed
// beside, for scale. The window itself is built before the clock starts and its build time printed
// apart. Last line: "ratio <editor open time / bare query time>".

#include "../cardlist/BenchCards.h"

#include "app/cards/TKartForm.h"
#include "app/data/TDM.h"
#include "core/settings/ProgramFolder.h"
#include "db/FirebirdEnvironment.h"
#include "ui/DataTextBox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>

using namespace lorvan;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    const int cards = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int repeats = 7;

    QTemporaryDir dir;
    const auto dm = bench::dataModuleWithCards(dir, cards);
    if (!dm)
        return 1;
    app::TDM *tdm = dm.get();
    QElapsedTimer timer;

    double bestBare = 1e300;
    double bestOpen = 1e300;
    double bestBuild = 1e300;
    for (int i = 0; i < repeats; ++i) {
        // A different card each run, from the middle of the table.
        const int id = cards / 2 + i * 997 % (cards / 2);
        const QString one = QStringLiteral("SELECT * FROM KART WHERE KART_ID='%1'").arg(id);
        qint64 bareRows = 0;
        const double bare = bench::bareFetch(tdm->VMDB, tdm->VMTS, one, &bareRows);
        if (bare < 0 || bareRows != 1)
            return 1;
        bestBare = std::min(bestBare, bare);

        timer.restart();
        app::TKartForm form;
        const double build = double(timer.nsecsElapsed()) / 1e6;
        bestBuild = std::min(bestBuild, build);
        app::KartKaynak = QStringLiteral("ANA");
        app::SeciliKartID = QString::number(id);
        timer.restart();
        form.show(); // the card's query, the group list, every box filled
        const double open = double(timer.nsecsElapsed()) / 1e6;
        bestOpen = std::min(bestOpen, open);
        if (tdm->KartTB.rowCount() != 1 || form.textBox(QStringLiteral("ADI"))->text().isEmpty()) {
            std::fprintf(stderr, "the editor does not show card %d\n", id);
            return 1;
        }
        std::printf("run %d: bare %.2f ms, editor open %.2f ms (window built in %.1f ms)\n", i + 1, bare, open, build);
        form.close();
    }

    // For scale: the editor opened with no card chosen holds the whole table.
    app::KartKaynak.clear();
    double whole = 0;
    {
        app::TKartForm form;
        timer.restart();
        form.show();
        whole = double(timer.nsecsElapsed()) / 1e6;
        std::printf("editor on the whole table (%d rows): %.1f ms\n", tdm->KartTB.rowCount(), whole);
        form.close();
    }
    std::printf("bare single-row query best %.2f ms\n", bestBare);
    std::printf("editor open on one card best %.2f ms; window build best %.1f ms\n", bestOpen, bestBuild);
    std::printf("ratio %.3f\n", bestOpen / bestBare);
    return 0;
}
