#pragma once

// Reading a ChordPro file into a chart. Any text parses: a line that cannot be read as what it
// seems to be is shown as text, never rejects the file.

#include "chart/chart.h"
#include "library/directives.h"

#include <QByteArrayView>
#include <QStringView>

namespace chart {

struct ParseOptions {
    // Directives with a selector ({comment-bass: …}) apply when it names this instrument or
    // this user.
    QString instrument = QStringLiteral("guitar");
    QString user;
};

// The first song of the text ({new_song} starts the next one, which is not read; a {new_song}
// before any of the text only starts the first song). A song's metadata holds what the library
// reads (title, subtitle, artist, duration, color, tempo, energy, book, key) exactly as the
// library reads it, directives with a selector left out, and the other standard names
// (composer, lyricist, arranger, album, year, copyright, time, capo, …) and any
// {meta: NAME VALUE}.
Song parse(QStringView text, const ParseOptions& options = {});
// parse() of the text these UTF-8 bytes decode to (a BOM dropped, malformed sequences replaced).
Song parseUtf8(QByteArrayView bytes, const ParseOptions& options = {});

// The fields the song table shows for the song, by the library's rules: a later title,
// artist/subtitle, duration, colour, tempo or energy overrides an earlier one, the first key is
// the song's key, every book counts. Equal to what the library's scan of the same file reads
// (but for the title, which the library takes from the file name when the song gives none).
directives::SongFields libraryFields(const Song& song);

}  // namespace chart
