#pragma once

// Moving a chart to another key: chords transposed and spelled for the key they land in, and
// a capo shown as the shapes to play or as the sounding chords.

#include "chart/chart.h"

#include <QStringList>
#include <QStringView>

namespace chart {

// What the reader asked for.
struct View {
    int semitones = 0;              // away from the chords as written
    bool soundingWithCapo = false;  // a song with a capo: show sounding chords, not the shapes
};

// The song as it is to be shown: {transpose} directives applied, every chord moved by the
// view's semitones and spelled for the key it lands in; what is not a chord stays as written.
Song arranged(const Song& song, const View& view);

// The key to show beside the arranged song ("A", "Em"); empty when the song states none.
QString shownKey(const Song& song, const View& view);

// The semitones (-5 … +6) that take the song's key to the target key; 0 when either is unknown.
int semitonesTo(const Song& song, QStringView targetKey);

// Every key a picker offers, majors then minors ("C", "D♭", …, "Am", "B♭m", …).
QStringList keyNames();

}  // namespace chart
