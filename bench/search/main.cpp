// A search over 100,000 cards as "Bul" runs it (query, rows, the grid's Turkish order, first card
// current), against the same SQL fetched bare in the same run. Last line: "ratio <search / bare>".

#include "../cardlist/BenchCards.h"

#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "core/settings/ProgramFolder.h"
#include "db/FirebirdEnvironment.h"
#include "headless/cardlist/CardQueries.h"
#include "ui/ReadOnlyGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>

using namespace lorvan;

// Builds the card grid page on a temporary database, then times each search click against a bare
// fetch of the same SQL; the best of each side is kept, and any run where the two row counts
// differ exits with 1.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    // Optional arguments: the card count (100000 by default) and the text typed into the search
    // box ("ali" by default).
    const int cards = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString typed = argc > 2 ? QString::fromUtf8(argv[2]) : QStringLiteral("ali");
    const int repeats = 5;

    QTemporaryDir dir;
    // A null data module means the database could not be prepared, so the bench exits with 1
    // before anything is timed.
    const auto dm = bench::dataModuleWithCards(dir, cards);
    if (!dm)
        return 1;
    app::TDM *tdm = dm.get();
    QElapsedTimer timer;
    app::CardPage page(tdm);
    page.resize(1000, 700);
    page.show();
    // The grid is filled and pending events are processed here, so no timed run includes this
    // setup.
    page.TumuClick();
    QCoreApplication::processEvents();
    {
        // The blocker mutes the edit's signals while the text is set and lifts them when its scope
        // ends, so setting the text reaches no connected slot.
        const QSignalBlocker quiet(page.searchEdit());
        page.searchEdit()->setText(typed);
    }

    const QString sql = app::CardQueries::search(typed);
    double bestBare = 1e300;
    double bestSearch = 1e300;
    int found = 0;
    for (int i = 0; i < repeats; ++i) {
        qint64 bareRows = 0;
        // A negative time marks a failed fetch; the number of rows fetched comes back through the
        // pointer.
        const double bare = bench::bareFetch(tdm->VMDB, tdm->VMTS, sql, &bareRows);
        if (bare < 0)
            return 1;
        bestBare = std::min(bestBare, bare);

        timer.restart();
        page.BulClick();
        const double search = double(timer.nsecsElapsed()) / 1e6;
        bestSearch = std::min(bestSearch, search);
        found = page.grid()->view()->model()->rowCount();
        // The grid's row count must equal the bare count on every run, so the ratio always
        // compares two fetches of the same rows.
        if (found != bareRows) {
            std::fprintf(stderr, "rows differ: grid %d, bare %lld\n", found, bareRows);
            return 1;
        }
        std::printf("run %d: bare %.1f ms, search %.1f ms\n", i + 1, bare, search);
    }
    std::printf("search \"%s\" (%s) found %d of %d cards\n", qPrintable(typed), qPrintable(sql), found, cards);
    std::printf("bare fetch best %.1f ms\n", bestBare);
    std::printf("search best %.1f ms\n", bestSearch);
    // With a best search of 120 ms and a best bare fetch of 80 ms, this prints "ratio 1.500".
    std::printf("ratio %.3f\n", bestSearch / bestBare);
    return 0;
}
