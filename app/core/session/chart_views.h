#pragma once

// How each song's chart is shown while the program runs: the semitones the reader moved it by,
// per song file. Nothing of it is stored; a gig's own keys are kept elsewhere.

#include "chart/transposition.h"

#include <QHash>
#include <QString>

class ChartViews {
public:
    // Away from the chords as written, -11 … +11; 0 for a song not moved.
    int semitones(const QString& fileName) const { return semitones_.value(fileName, 0); }
    // A move by a whole octave comes back to the chords as written.
    void setSemitones(const QString& fileName, int semitones);
    void moveBy(const QString& fileName, int delta) {
        setSemitones(fileName, semitones(fileName) + delta);
    }

    // The view of a song's chart, with the capo shown as the settings say.
    chart::View view(const QString& fileName, bool soundingWithCapo) const {
        return chart::View{semitones(fileName), soundingWithCapo};
    }

private:
    QHash<QString, int> semitones_;
};
