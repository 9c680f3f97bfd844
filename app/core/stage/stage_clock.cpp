/*
 * Keeps two plans of the set: the one made at construction stays the yardstick for lateness, while
 * the current one is rebuilt when a later song comes on. Wall-clock seconds pass through
 * onSetClock before they are compared with either plan, and the texts are derived from the
 * results.
 */
#include "stage/stage_clock.h"

#include <utility>

namespace stage {

StageClock::StageClock(QList<curfew_plan::Entry> entries, std::optional<int> startMinutes,
                       std::optional<int> endMinutes)
    : entries_(std::move(entries)), startMinutes_(startMinutes), endMinutes_(endMinutes) {
    if (!startMinutes_) return;
    planned_ = curfew_plan::plan(entries_, *startMinutes_, endMinutes_);
    current_ = planned_;
}

void StageClock::cameOn(int entry, qint64 secondsOfDay) {
    // A plan is made only with a start time, so passing this check also makes the start time
    // readable below.
    if (!planned_ || entry <= lastStarted_ || entry >= entries_.size()) return;
    if (!entries_[entry].song) return;
    lastStarted_ = entry;
    const qint64 actual = curfew_plan::onSetClock(*startMinutes_, secondsOfDay);
    current_ = curfew_plan::rebase(entries_, *startMinutes_, endMinutes_, entry, actual);
    lateness_ = actual - planned_->starts[entry];
}

QString StageClock::statusText() const {
    if (!lateness_) return {};
    // Whole minutes as a watch shows them: under a minute either way is on time.
    const qint64 minutes = *lateness_ / 60;
    if (minutes == 0) return QStringLiteral("on time");
    if (minutes > 0) return QStringLiteral("%1 min behind").arg(minutes);
    return QStringLiteral("%1 min ahead").arg(-minutes);
}

QString StageClock::leftText(qint64 secondsOfDay) const {
    if (!current_) return {};
    const qint64 now = curfew_plan::onSetClock(*startMinutes_, secondsOfDay);
    const qint64 until = current_->curfew.value_or(current_->end);
    const qint64 minutes = (until - now) / 60;
    if (now <= until) return QStringLiteral("%1 min left").arg(minutes);
    // Division drops the seconds: 30 seconds over gives 0, which is raised to 1.
    return QStringLiteral("%1 min past the end").arg(qMax<qint64>(1, -minutes));
}

}  // namespace stage
