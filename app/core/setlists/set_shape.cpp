/*
 * Scans a setlist's rows for the scales of an energy and tempo drawing, and words a note on what
 * is missing. The scans read only songs but dereference every row's item, so none may be null. An
 * energy or tempo of zero or less counts as not given.
 */
#include "setlists/set_shape.h"

#include "workspace/workspace.h"

#include <algorithm>

namespace set_shape {

namespace {

constexpr qint64 kEnergyScale = 5;
constexpr qint64 kSlowest = 40;
constexpr qint64 kFastest = 200;
constexpr qint64 kTempoStep = 20;
constexpr qint64 kFirstTick = 60;
constexpr qint64 kTickStep = 40;

}  // namespace

qint64 energyTop(const QList<TableRow>& rows) {
    qint64 top = kEnergyScale;
    for (const TableRow& row : rows) {
        if (row.item->isSong()) top = std::max(top, row.item->energy);
    }
    return top;
}

TempoAxis tempoAxis(const QList<TableRow>& rows) {
    qint64 slowest = 0;
    qint64 fastest = 0;
    for (const TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        if (!item.isSong() || item.tempo <= 0) continue;
        // Zero means no tempo seen yet; a plain minimum would stay at 0.
        slowest = slowest == 0 ? item.tempo : std::min(slowest, item.tempo);
        fastest = std::max(fastest, item.tempo);
    }
    TempoAxis axis;
    // The default axis has low equal to high, so valid() is false.
    if (fastest == 0) return axis;
    axis.low = std::min(kSlowest, slowest / kTempoStep * kTempoStep);
    // Adding 19 before dividing rounds up: tempos 35 and 205 give 20 to 220.
    axis.high = std::max(kFastest, (fastest + kTempoStep - 1) / kTempoStep * kTempoStep);
    // The top gets no tick: 200 ends at 180, 240 at 220.
    for (qint64 tick = kFirstTick; tick < axis.high; tick += kTickStep) {
        if (tick > axis.low) axis.ticks.append(tick);
    }
    return axis;
}

Given given(const QList<TableRow>& rows) {
    Given result;
    for (const TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        if (!item.isSong()) continue;
        result.energy = result.energy || item.energy > 0;
        result.tempo = result.tempo || item.tempo > 0;
    }
    return result;
}

QString missingNote(const Given& given) {
    // Tested first, or the energy note alone would hide the missing tempo.
    if (!given.energy && !given.tempo) {
        return QStringLiteral(
            "These songs give no energy or tempo: add {energy: 1-5} and {tempo: bpm} to their "
            "files to see the set's shape");
    }
    if (!given.energy) return QStringLiteral("No song gives an energy ({energy: 1-5})");
    if (!given.tempo) return QStringLiteral("No song gives a tempo ({tempo: bpm})");
    return QString();
}

}  // namespace set_shape
