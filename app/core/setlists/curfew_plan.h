#pragma once

// Planning a set against the time it must be over by: when every entry comes on, when the set
// ends, how much time is left or how far it runs over, and which optional songs to leave out to
// finish on time. The stage re-bases the plan on the time a song actually started, so every
// later time and the songs to drop follow what happens on the night.

#include "library/library.h"

#include <QList>
#include <QString>

#include <optional>

namespace curfew_plan {

// One entry of the set, as the plan counts it.
struct Entry {
    qint64 length = 0;       // songs: planned duration plus the time around songs; else 0
    qint64 breakBefore = 0;  // dividers: the break before the section
    bool song = false;
    bool optional = false;  // a song that may be left out
    bool operator==(const Entry&) const = default;
};

// The entries of a setlist: songs take their duration (or `undatedLength`) plus `timeBetween`, as
// the clock times count them; dividers their break; lines that name no song count for nothing.
QList<Entry> entriesOf(const QList<SetlistItemPtr>& items, qint64 timeBetween,
                       qint64 undatedLength);

struct Plan {
    // When each entry comes on, in seconds after the start day's midnight (a divider: when its
    // section starts, after its break).
    QList<qint64> starts;
    qint64 end = 0;  // when the last entry is over
    // The end time on the same clock: the day after the start when it is not later than it.
    std::optional<qint64> curfew;
    qint64 spare = 0;  // curfew - end; below 0 when the set runs over; 0 without an end time
    // Running over: the optional songs (entry indexes, in set order) to leave out, the fewest
    // that end the set in time, of equal counts the later ones. When leaving out every optional
    // song is still not enough, all of them, and `dropsSuffice` is false.
    QList<int> drops;
    bool dropsSuffice = true;

    bool over() const { return curfew && spare < 0; }
};

// The set as planned, from its start time (minutes after midnight) to its end time.
Plan plan(const QList<Entry>& entries, int startMinutes, std::optional<int> endMinutes);

// The set once entry `current` has actually come on at `actualStart` (seconds on the set's clock,
// see onSetClock): earlier entries keep their times, every later one moves with it, and only
// optional songs after `current` are offered to drop.
Plan rebase(const QList<Entry>& entries, int startMinutes, std::optional<int> endMinutes,
            int current, qint64 actualStart);

// The end time in seconds on the set's clock: after the start, the next day when needed.
qint64 curfewSeconds(int startMinutes, int endMinutes);
// A time of day (seconds after its own midnight) on the set's clock: a reading more than twelve
// hours before the start is taken as the next day, so a set that started at 23:40 reads 00:10 as
// thirty minutes in.
qint64 onSetClock(int startMinutes, qint64 secondsOfDay);

// "ends 22:47, 13 min to spare", "ends 23:12, 12 min over", or "ends 22:47" without an end time.
// Whole minutes between the end as the clock reads it and the end time; over by seconds is 1 min.
QString endText(const Plan& plan);

}  // namespace curfew_plan
