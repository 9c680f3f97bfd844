// Measures the directive scan on one very long line: corvelle-bench-directives [MEGABYTES] [RUNS]
// Builds lines of MEGABYTES (default 10) million characters in the shapes that cost a
// backtracking matcher the most and prints, for each, the median time to scan it.

#include "bench_support.h"
#include "library/directives.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Whole pieces are appended until the text is long enough, then the overshoot is cut, so the end
// may fall inside a piece: "a " at length 5 grows to 6 characters and becomes "a a a". The extra
// piece.size() in the reservation covers that overshoot. The piece must not be empty, or the loop
// would never end.
QString repeated(const QString& piece, qsizetype length) {
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    // An argument that is not a number converts to 0 and is turned away here too. At least one run
    // is needed for there to be a median.
    if (megabytes < 1 || runs < 1) {
        std::fprintf(stderr, "usage: %s [MEGABYTES] [RUNS]\n", argv[0]);
        return 2;
    }
    const qsizetype n = megabytes * 1000 * 1000;
    // Half of n, because the shapes below use this run of blanks twice in a line.
    const QString blanks = repeated(QStringLiteral(" "), n / 2);
    const struct {
        const char* name;
        QString line;
    } shapes[] = {
        {"words and blanks", "{title: " + repeated(QStringLiteral("a "), n) + "}"},
        {"blanks inside the value", "{title: x" + blanks + blanks + "y}"},
        {"blanks around one letter", "{title:" + blanks + "x" + blanks + "}"},
        {"unclosed", "{artist: " + repeated(QStringLiteral("a "), n)},
        {"meta", "{meta: title " + repeated(QStringLiteral("a "), n) + "}"},
        {"lyrics", repeated(QStringLiteral("[Am]la la "), n)},
    };
    for (const auto& shape : shapes) {
        std::vector<double> times;
        qsizetype titleLength = 0;
        for (int run = 0; run < runs; ++run) {
            // New fields for each run, so no scan starts with values left by the one before.
            directives::SongFields fields;
            QElapsedTimer timer;
            timer.start();
            directives::scanText(shape.line, fields);
            times.push_back(bench::msSince(timer));
            // Read after the time is taken. Title and artist are added together because the shapes
            // use different directives; the figure printed is the last run's.
            titleLength = fields.song.title.size() + fields.song.artist.size();
        }
        std::printf("%-26s %lld chars  value %lld chars  %.1f ms\n", shape.name,
                    static_cast<long long>(shape.line.size()), static_cast<long long>(titleLength),
                    bench::median(times));
    }
    return 0;
}
