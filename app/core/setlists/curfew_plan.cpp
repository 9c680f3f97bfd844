/*
 * Plans a set against its end time. The setlist is first reduced to entries holding only lengths,
 * breaks and flags; the planned and the re-based set then run through one shared walk that adds up
 * the clock and, if the set runs over, picks optional songs to drop. All times are seconds after
 * the start day's midnight and pass 86400 after midnight, so times of day have to be brought onto
 * that clock before they are compared.
 */
#include "setlists/curfew_plan.h"

#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"
#include "util/saturating.h"

#include <algorithm>

namespace curfew_plan {

namespace {

constexpr qint64 kHalfDay = clock_times::kSecondsPerDay / 2;

// The fewest of `candidates` (entry indexes in set order) whose lengths add up to `needed`; of
// sets as small, the one with the latest songs, compared from the last song back.
QList<int> fewestToDrop(const QList<Entry>& entries, const QList<int>& candidates, qint64 needed,
                        bool* suffice) {
    // Adding up the longest songs first gives the smallest count that can reach the target. With
    // lengths 300, 250 and 100 and 500 needed, 300 + 250 is enough, so the count is 2.
    QList<qint64> longestFirst;
    for (int index : candidates) longestFirst.append(entries[index].length);
    std::sort(longestFirst.begin(), longestFirst.end(), std::greater<>());
    qint64 reach = 0;
    qsizetype count = 0;
    while (count < longestFirst.size() && reach < needed) reach += longestFirst[count++];
    *suffice = reach >= needed;
    if (!*suffice) return candidates;

    // From the last candidate back, take each one that still leaves a way to reach `needed` with
    // the longest of the earlier ones.
    QList<int> chosen;
    // With lengths 300, 250 and 100, 500 needed and a count of 2, the last song fails because 100
    // + 300 is only 400. The middle one passes with 250 + 300, and the first completes the pair.
    qint64 taken = 0;
    for (qsizetype i = candidates.size() - 1; i >= 0 && chosen.size() < count; --i) {
        const qint64 length = entries[candidates[i]].length;
        const qsizetype stillToTake = count - chosen.size() - 1;
        QList<qint64> earlier;
        for (qsizetype j = 0; j < i; ++j) earlier.append(entries[candidates[j]].length);
        std::sort(earlier.begin(), earlier.end(), std::greater<>());
        // Also keeps the sum below from reading past the end of the list.
        if (earlier.size() < stillToTake) continue;
        qint64 best = taken + length;
        for (qsizetype j = 0; j < stillToTake; ++j) best += earlier[j];
        if (best < needed) continue;
        // The walk runs backwards, so prepending keeps the indexes in set order.
        chosen.prepend(candidates[i]);
        taken += length;
    }
    return chosen;
}

Plan planFrom(const QList<Entry>& entries, int startMinutes, std::optional<int> endMinutes,
              int current, qint64 actualStart) {
    Plan result;
    qint64 now = qint64(startMinutes) * 60;
    result.starts.reserve(entries.size());
    QList<int> candidates;
    for (int i = 0; i < int(entries.size()); ++i) {
        const Entry& entry = entries[i];
        if (i == current) {
            // The actual start replaces the running sum, so a break before this entry is not added
            // on top. With -1 as current no entry matches and the whole set runs as planned.
            now = actualStart;
        } else {
            now = saturating::add(now, entry.breakBefore);
        }
        result.starts.append(now);
        if (entry.song) now = saturating::add(now, entry.length);
        // Songs up to and including the current one have already come on and can no longer be left
        // out.
        if (entry.song && entry.optional && i > current) candidates.append(i);
    }
    result.end = now;
    // Without an end time the curfew stays empty, the spare time 0 and the list of drops empty.
    if (!endMinutes) return result;
    result.curfew = curfewSeconds(startMinutes, *endMinutes);
    result.spare = *result.curfew - result.end;
    if (result.spare < 0) {
        // The amount needed is the overrun in seconds: an end at 83520 against a curfew of 82800
        // needs 720.
        result.drops = fewestToDrop(entries, candidates, -result.spare, &result.dropsSuffice);
    }
    return result;
}

}  // namespace

QList<Entry> entriesOf(const QList<SetlistItemPtr>& items, qint64 timeBetween,
                       qint64 undatedLength) {
    QList<Entry> entries;
    entries.reserve(items.size());
    for (const SetlistItemPtr& item : items) {
        Entry entry;
        const GigSettings& gig = gig_settings::of(*item);
        if (item->isSong()) {
            entry.song = true;
            entry.length =
                saturating::add(clock_times::plannedDuration(*item, undatedLength), timeBetween);
            entry.optional = gig.optional;
        } else if (item->isDivider) {
            entry.breakBefore = gig.breakLength;
        }
        // Entries that count for nothing are appended too, so an index in the starts or drops is
        // also the index in the setlist.
        entries.append(entry);
    }
    return entries;
}

Plan plan(const QList<Entry>& entries, int startMinutes, std::optional<int> endMinutes) {
    return planFrom(entries, startMinutes, endMinutes, -1, 0);
}

Plan rebase(const QList<Entry>& entries, int startMinutes, std::optional<int> endMinutes,
            int current, qint64 actualStart) {
    // An index outside the set falls back to the plan without an actual start.
    if (current < 0 || current >= entries.size()) return plan(entries, startMinutes, endMinutes);
    return planFrom(entries, startMinutes, endMinutes, current, actualStart);
}

qint64 curfewSeconds(int startMinutes, int endMinutes) {
    // An end equal to the start also means the next day. A start at 20:00 with an end at 00:30
    // gives 30 + 1440 = 1470 minutes, or 88200 seconds.
    const int minutes =
        endMinutes > startMinutes ? endMinutes : endMinutes + clock_times::kMinutesPerDay;
    return qint64(minutes) * 60;
}

qint64 onSetClock(int startMinutes, qint64 secondsOfDay) {
    const qint64 start = qint64(startMinutes) * 60;
    // For a start at 23:40 the limit is 85200 - 43200 = 42000. 00:10 is 600, below it, and becomes
    // 87000, while 23:35 stays before the start. With a start at noon or earlier no reading is
    // moved.
    return secondsOfDay < start - kHalfDay ? secondsOfDay + clock_times::kSecondsPerDay
                                           : secondsOfDay;
}

QString endText(const Plan& plan) {
    const QString ends = QStringLiteral("ends ") + clock_times::clockText(plan.end);
    if (!plan.curfew) return ends;
    // Counted from the end as the clock reads it, so that "ends 22:47" and "13 min to spare"
    // agree; a set over by seconds is still 1 min over.
    const qint64 minutes = *plan.curfew / 60 - plan.end / 60;
    if (plan.spare >= 0) return ends + QStringLiteral(", %1 min to spare").arg(minutes);
    // Over by 20 seconds, both sides can fall in the same minute and the difference is 0, hence
    // the floor of 1.
    return ends + QStringLiteral(", %1 min over").arg(qMax<qint64>(1, -minutes));
}

}  // namespace curfew_plan
