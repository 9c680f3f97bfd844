// Measures a source load: corvelle-bench-load DIR [RUNS]
// Loads DIR RUNS times (default 5) through Library::loadFolder and prints one line,
// "<songs> songs <books> books <setlists> setlists <ms> ms", the time being the median load,
// and a second one with the peak resident memory and the resident memory after the last load,
// once the libraries it replaced are freed ("peak rss <MB> MB, rss after <RUNS> loads <MB> MB").
// Then it keeps the index of the last load in a file, as the program does between runs, and
// prints the median of RUNS loads that read that file and then the folder's changed files only
// ("with kept index <ms> ms (index <KB> KB)"); the time includes reading the index file.

#include "bench_support.h"
#include "library/library.h"
#include "library/library_index.h"
#include "util/heap.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    heap::keepLargeBlocksApart();  // as the program does
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }

    Library data;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const int status = data.loadFolder(dir);
        times.push_back(bench::msSince(timer));
        if (status != 0) {
            std::fprintf(stderr, "cannot load %s\n", argv[1]);
            return 1;
        }
    }
    std::printf("%lld songs %lld books %lld setlists %.1f ms\n",
                static_cast<long long>(data.source.allSongs->items.size()),
                static_cast<long long>(data.source.books.size()),
                static_cast<long long>(data.source.setlists.size()), bench::median(times));
    // The libraries a load replaces are freed on a worker.
    QThreadPool::globalInstance()->waitForDone();
    std::printf("peak rss %.0f MB, rss after %d loads %.0f MB\n", bench::peakRssMb(), runs,
                bench::currentRssMb());

    QTemporaryDir cache;
    const QString indexFile = library_index::indexFile(cache.path(), dir);
    if (!library_index::write(indexFile, *data.scanCache)) {
        std::fprintf(stderr, "cannot write the index to %s\n", qPrintable(indexFile));
        return 1;
    }
    std::vector<double> keptTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        data.install(library_index::scanWithIndex(dir, library_index::read(indexFile, dir)));
        keptTimes.push_back(bench::msSince(timer));
    }
    std::printf("with kept index %.1f ms (index %lld KB)\n", bench::median(keptTimes),
                static_cast<long long>(QFileInfo(indexFile).size() / 1024));
    return 0;
}
