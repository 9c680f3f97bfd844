// Fuzz target: reading a song file as a chart and moving it to other keys. Any input must read
// without a crash or a hang, and the chart must hold the metadata the library's scan reads
// from the same bytes. The input is also read as raw UTF-16, which may hold broken surrogates.

#include "chart/chart_parser.h"
#include "chart/transposition.h"
#include "library/directives.h"
#include "support/directive_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void arrangeEveryWay(const chart::Song& song, std::uint8_t choice) {
    const int semitones = int(choice % 25) - 12;
    for (const bool sounding : {false, true}) {
        const chart::View view{semitones, sounding};
        const chart::Song shown = chart::arranged(song, view);
        if (shown.sections.size() != song.sections.size()) std::abort();
        (void)chart::shownKey(song, view);
    }
    for (const QString& key : chart::keyNames(song)) {
        const int moved = chart::semitonesTo(song, key);
        if (moved < -5 || moved > 6) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    chart::ParseOptions options;
    options.user = QStringLiteral("anna");
    const chart::Song song = chart::parseUtf8(bytes, options);
    arrangeEveryWay(song, size ? data[0] : 0);

    // The library reads a file without its byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    directives::SongFields scanned;
    directives::scanUtf8(bytes, scanned);
    const QString library = directive_reference::describeFields(scanned);
    const QString charted = directive_reference::describeFields(chart::libraryFields(song));
    if (library != charted) {
        std::fprintf(stderr, "library  %s\nchart    %s\n", library.toUtf8().toHex(' ').constData(),
                     charted.toUtf8().toHex(' ').constData());
        std::abort();
    }

    const QStringView raw(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    arrangeEveryWay(chart::parse(raw), size > 1 ? data[1] : 0);
    return 0;
}
