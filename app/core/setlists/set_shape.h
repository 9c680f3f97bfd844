#pragma once

// The scales of the set-shape strip: energy on its fixed 1 to 5 scale, tempo on an absolute bpm
// scale with round ticks (a set of ballads must not look as lively as a set of reels because
// both are drawn from their own slowest to their fastest song), and the sentence that stands in
// for the drawing when the songs give nothing to draw.

#include <QList>
#include <QString>

struct TableRow;

namespace set_shape {

// The energy the top of the strip stands for: 5, or a song's higher energy.
qint64 energyTop(const QList<TableRow>& rows);

struct TempoAxis {
    qint64 low = 0;   // bpm at the bottom of the strip
    qint64 high = 0;  // bpm at the top
    QList<qint64> ticks;
    bool valid() const { return high > low; }
};

// 40 to 200 bpm, widened in steps of 20 to take in a faster or slower song; ticks every 40
// bpm from 60. Invalid when no song gives a tempo.
TempoAxis tempoAxis(const QList<TableRow>& rows);

// What the songs give: energies, tempos.
struct Given {
    bool energy = false;
    bool tempo = false;
};
Given given(const QList<TableRow>& rows);

// The sentence shown in place of the drawing, or under the legend for what is missing: "" when
// the songs give both.
QString missingNote(const Given& given);

}  // namespace set_shape
