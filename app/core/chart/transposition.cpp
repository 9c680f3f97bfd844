#include "chart/transposition.h"

namespace chart {

// Placeholder until chord transposition lands: chords stay as written.
Song arranged(const Song& song, const View&) {
    Song shown = song;
    for (Section& section : shown.sections) {
        for (Line& line : section.lines) line.transpose = 0;
    }
    return shown;
}

QString shownKey(const Song& song, const View&) {
    return song.metadata.first(u"key");
}

int semitonesTo(const Song&, QStringView) {
    return 0;
}

QStringList keyNames() {
    return {QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("D"),
            QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("F")};
}

}  // namespace chart
