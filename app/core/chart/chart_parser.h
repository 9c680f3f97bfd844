#pragma once

// Reading a ChordPro file into a chart. Any text parses: a line that cannot be read as what it
// seems to be is shown as text, never rejects the file.

#include "chart/chart.h"

#include <QByteArrayView>
#include <QStringView>

namespace chart {

struct ParseOptions {
    // Directives with a selector ({comment-bass: …}) apply when it names this instrument or
    // this user.
    QString instrument = QStringLiteral("guitar");
    QString user;
};

// The first song of the text ({new_song} starts the next one, which is not read).
Song parse(QStringView text, const ParseOptions& options = {});
// parse() of the text these UTF-8 bytes decode to (a BOM dropped, malformed sequences replaced).
Song parseUtf8(QByteArrayView bytes, const ParseOptions& options = {});

}  // namespace chart
