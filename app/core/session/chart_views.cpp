/*
 * Stores each chart's shift within an octave, keeping no entry for zero.
 */
#include "session/chart_views.h"

void ChartViews::setSemitones(const QString& fileName, int semitones) {
    // The remainder keeps its sign: -13 becomes -1, and 12 becomes 0.
    semitones %= 12;
    if (semitones == 0) {
        semitones_.remove(fileName);
    } else {
        semitones_.insert(fileName, semitones);
    }
}
