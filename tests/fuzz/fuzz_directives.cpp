// Fuzz target: the directive scan of a song file. The input is read twice, as the UTF-8 of a
// song file and as raw UTF-16 (which may hold broken surrogates); every short line must read
// exactly as the classic patterns read it.

#include "library/directives.h"
#include "support/directive_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void compareLines(QStringView text) {
    static const std::vector<directive_reference::Pattern> patterns =
        directive_reference::patterns();
    library_text::forEachLine(text, [](QStringView line) {
        // The patterns backtrack; long lines would only slow the fuzzer down.
        if (line.size() > 256) return;
        const QString actual = directive_reference::parsed(line);
        const QString expected = directive_reference::referenceParsed(patterns, line);
        const bool newer = directive_reference::isNewerForm(line, actual);
        if (newer ? expected.isEmpty() : actual == expected) return;
        std::fprintf(stderr, "line %s\nscan     %s\npatterns %s\n",
                     line.toString().toUtf8().toHex(' ').constData(),
                     actual.toUtf8().toHex(' ').constData(),
                     expected.toUtf8().toHex(' ').constData());
        std::abort();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    directives::SongFields fields;
    directives::scanText(text, fields);
    compareLines(text);
    // The loader scans the bytes, decoding only the lines that may be directives.
    directives::SongFields fromBytes;
    directives::scanUtf8(bytes, fromBytes);
    const QString seenInBytes = directive_reference::describeFields(fromBytes);
    const QString seenInText = directive_reference::describeFields(fields);
    if (seenInBytes != seenInText) {
        std::fprintf(stderr, "bytes    %s\ntext     %s\n",
                     seenInBytes.toUtf8().toHex(' ').constData(),
                     seenInText.toUtf8().toHex(' ').constData());
        std::abort();
    }

    const QStringView raw(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    directives::SongFields rawFields;
    directives::scanText(raw, rawFields);
    compareLines(raw);
    return 0;
}
