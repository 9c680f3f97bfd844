// Times a page turn on stage: the next song's chart fitted to a 1920 x 1080 screen (the largest
// size at which it fits in one or two columns, else pages), as the stage view does when the
// performer steps on to a song. The sample songs are the set; the figure is the median of each
// song's best of five.
//
//   corvelle-bench-stage-turn [DIR]      (DIR: song files; the sample songs without one)
//
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "bench_support.h"
#include "chart/chart_parser.h"
#include "chart/transposition.h"
#include "stage/stage_fit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CORVELLE_SAMPLES);
    // The view's chart area on a 1920 x 1080 screen: margins, header and footer taken off.
    const QSizeF area(1920 - 56, 1080 - 56 - 30 * 5);
    std::vector<double> times;
    double worst = 0;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile file(dir + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const chart::Song song = chart::parseUtf8(bytes);
            const chart_render::StageFit fit(chart::arranged(song, {2, false}),
                                             chart::shownKey(song, {2, false}), area);
            best = std::min(best, bench::msSince(timer));
        }
        times.push_back(best);
        worst = std::max(worst, best);
    }
    if (times.empty()) return 1;
    std::printf(
        "page turn %.2f ms (median of %zu songs, worst %.2f; read, arranged, fitted at "
        "1920x1080)\n",
        bench::median(times), times.size(), worst);
    return 0;
}
