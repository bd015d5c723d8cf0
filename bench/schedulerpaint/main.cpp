// Painting the month view of the benchmark agenda (June 2025, about 15,000 occurrences) against a
// bare QPainter drawing the same day cells, boxes and captions, into the same image in the same run.
// The view lays its boxes out on every paint; the bare side gets them ready-made. Prints
// "ratio <view / bare>" as its last line.

#include "../agenda/BenchAgenda.h"

#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/SchedulerTexts.h"
#include "ui/scheduler/EventLabels.h"
#include "ui/scheduler/SchedulerView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace lorvan;
using namespace lorvan::agenda;
using lorvan::ui::scheduler::SchedulerView;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SchedulerTexts::install();
    constexpr int Runs = 20;

    SchedulerView view;
    view.resize(1100, 720);
    view.setLayout(SchedulerView::Layout::Month);
    QList<QDate> june;
    for (QDate d(2025, 6, 1); d.month() == 6; d = d.addDays(1))
        june << d;
    view.setDays(june);
    const QList<Occurrence> shown =
        OccurrenceExpander::expand(bench::benchAgenda(), view.periodStart(), view.periodEnd());
    view.setOccurrences(shown);

    // What the bare painter draws: the same cells, day numbers, boxes, colours and captions.
    const QList<SchedulerView::Box> boxes = view.boxes();
    QList<QRectF> cells;
    QStringList dayNumbers;
    for (QDate d(2025, 5, 26); d <= QDate(2025, 7, 6); d = d.addDays(1)) {
        const int i = int(QDate(2025, 5, 26).daysTo(d));
        cells << QRectF(i % 7 * 1100.0 / 7, 22 + i / 7 * (720.0 - 22) / 6, 1100.0 / 7, (720.0 - 22) / 6);
        dayNumbers << QString::number(d.day());
    }
    QStringList captions;
    QList<QColor> colours;
    for (const SchedulerView::Box &b : boxes) {
        captions << shown.at(b.occurrence).row().caption;
        colours << QColor(0xE8, 0xF0, 0xFF);
    }

    QImage image(1100, 720, QImage::Format_ARGB32_Premultiplied);
    double viewMs = std::numeric_limits<double>::max();
    double bareMs = std::numeric_limits<double>::max();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        {
            QPainter p(&image);
            view.paintArea(p);
        }
        viewMs = std::min(viewMs, t.nsecsElapsed() / 1e6);

        t.restart();
        {
            QPainter p(&image);
            p.fillRect(image.rect(), Qt::white);
            p.setPen(Qt::gray);
            for (int i = 0; i < cells.size(); ++i) {
                p.drawRect(cells.at(i));
                p.drawText(cells.at(i).adjusted(2, 0, -2, 0), Qt::AlignTop | Qt::AlignRight, dayNumbers.at(i));
            }
            for (int i = 0; i < boxes.size(); ++i) {
                p.fillRect(boxes.at(i).rect, colours.at(i));
                p.setPen(Qt::darkGray);
                p.drawRect(boxes.at(i).rect);
                p.setPen(Qt::black);
                p.drawText(boxes.at(i).rect.adjusted(3, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop, captions.at(i));
            }
        }
        bareMs = std::min(bareMs, t.nsecsElapsed() / 1e6);
    }
    std::printf("June 2025 in the month view: %lld occurrences, %lld boxes on screen\n", qint64(shown.size()),
                qint64(boxes.size()));
    std::printf("view %.2f ms, bare QPainter %.2f ms (best of %d)\n", viewMs, bareMs, Runs);
    std::printf("ratio %.2f\n", viewMs / bareMs);
    return 0;
}
