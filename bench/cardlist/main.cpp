// Opening the card list with 100,000 cards until the grid has its rows in its own (Turkish) order and
// the first card is current, against a bare fetch of the same rows in the same run. Also prints how
// long sorting by another column and jumping to the last row take (the grid must not freeze).
// Last line: "ratio <list time / bare time>".

#include "../cardlist/BenchCards.h"

#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "core/settings/ProgramFolder.h"
#include "db/FirebirdEnvironment.h"
#include "headless/cardlist/CardQueries.h"
#include "ui/ReadOnlyGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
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
    const int repeats = 5;

    QTemporaryDir dir;
    const auto dm = bench::dataModuleWithCards(dir, cards);
    if (!dm)
        return 1;
    app::TDM *tdm = dm.get();
    QElapsedTimer timer;
    app::CardPage page(tdm);
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();

    const QString sql = app::CardQueries::all();
    double bestBare = 1e300;
    double bestList = 1e300;
    double sortOther = 0;
    double scrollEnd = 0;
    for (int i = 0; i < repeats; ++i) {
        qint64 bareRows = 0;
        const double bare = bench::bareFetch(tdm->VMDB, tdm->VMTS, sql, &bareRows);
        if (bare < 0)
            return 1;
        bestBare = std::min(bestBare, bare);

        tdm->KartQR.close();
        timer.restart();
        page.TumuClick(); // query, rows, Turkish order, first card current
        const double list = double(timer.nsecsElapsed()) / 1e6;
        bestList = std::min(bestList, list);
        const int rows = page.grid()->view()->model()->rowCount();
        if (rows != bareRows || page.currentKartId().isEmpty()) {
            std::fprintf(stderr, "rows differ: grid %d, bare %lld\n", rows, bareRows);
            return 1;
        }
        std::printf("run %d: bare %.1f ms, list %.1f ms\n", i + 1, bare, list);

        timer.restart();
        page.grid()->sortBy(4, Qt::DescendingOrder); // "Doğum Tarihi"
        QCoreApplication::processEvents();
        const double sorted = double(timer.nsecsElapsed()) / 1e6;
        sortOther = std::max(sortOther, sorted);
        timer.restart();
        page.grid()->sortBy(4, Qt::AscendingOrder); // the same column again: its values are read already
        const double resorted = double(timer.nsecsElapsed()) / 1e6;
        std::printf("       sort by birth date %.1f ms, the other way %.1f ms\n", sorted, resorted);
        timer.restart();
        page.grid()->view()->scrollToBottom();
        page.grid()->view()->viewport()->repaint();
        scrollEnd = std::max(scrollEnd, double(timer.nsecsElapsed()) / 1e6);
        page.grid()->sortBy(1, Qt::AscendingOrder);
    }
    std::printf("rows %d\n", page.grid()->view()->model()->rowCount());
    std::printf("bare fetch best %.1f ms\n", bestBare);
    std::printf("list open best %.1f ms\n", bestList);
    std::printf("sort by another column, worst %.1f ms; scroll to the end, worst %.1f ms\n", sortOther, scrollEnd);
    std::printf("ratio %.3f\n", bestList / bestBare);
    return 0;
}
