// Reading and arranging charts: corvelle-bench-chart [N] [DIR]
// Over a library of N songs (default 2000) in DIR (made with corvelle-bench-generate beside this
// program when DIR holds no songs yet; a temporary folder without DIR), times what showing a
// song's chart costs before any layout: reading the file's text into a chart and arranging it
// two semitones up. Prints the median over the songs ("chart <ms> ms"), the slowest song, and
// the whole library once.

#include "bench_support.h"
#include "chart/chart_parser.h"
#include "chart/transposition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<QByteArray> songFiles(const QString& dir) {
    std::vector<QByteArray> files;
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("*.cho"), QStringLiteral("*.pro"),
                             QStringLiteral("*.chopro"), QStringLiteral("*.txt")},
                            QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(QDir(dir).filePath(name));
        if (file.open(QIODevice::ReadOnly)) files.push_back(file.readAll());
    }
    return files;
}

// What the window does when a song is chosen: the file's text to the chart it shows.
int showChart(const QByteArray& bytes) {
    const chart::Song song = chart::parseUtf8(bytes);
    const chart::Song shown = chart::arranged(song, chart::View{2, false});
    return int(shown.sections.size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int songs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    QTemporaryDir temporary;
    const QString dir = bench::generatedLibrary(argc > 2 ? argv[2] : nullptr, temporary, songs, 0);
    if (dir.isEmpty()) return 1;
    const std::vector<QByteArray> files = songFiles(dir);
    if (files.empty()) {
        std::fprintf(stderr, "no songs in %s\n", qPrintable(dir));
        return 1;
    }

    // Each song a few times, its median kept: one slow turn of the machine is not the song's.
    constexpr int kRuns = 5;
    std::vector<double> perSong;
    int sections = 0;
    for (const QByteArray& bytes : files) {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            sections += showChart(bytes);
            times.push_back(bench::msSince(timer));
        }
        perSong.push_back(bench::median(times));
    }
    // The whole library in CPU time: on a busy machine the wall time of so long a pass also
    // counts the turns other programs take.
    const double cpuStart = bench::threadCpuMs();
    for (const QByteArray& bytes : files) sections += showChart(bytes);
    const double libraryMs = bench::threadCpuMs() - cpuStart;

    std::printf("chart %.3f ms\n", bench::median(perSong));
    std::printf("chart slowest %.3f ms\n", *std::max_element(perSong.begin(), perSong.end()));
    std::printf("chart library %.1f ms CPU (%zu songs, %d sections)\n", libraryMs, files.size(),
                sections / (kRuns + 1));
    return 0;
}
