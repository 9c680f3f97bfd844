#pragma once

// The clock on stage: the set's plan re-based on the time each song actually came on, so the
// performer reads how far behind or ahead the set is and which songs to drop to finish in time.

#include "setlists/curfew_plan.h"

#include <QList>
#include <QString>

#include <optional>

namespace stage {

class StageClock {
public:
    // Without a start time the clock has no plan: it only reads the time of day.
    StageClock(QList<curfew_plan::Entry> entries, std::optional<int> startMinutes,
               std::optional<int> endMinutes);

    bool hasPlan() const { return planned_.has_value(); }
    // Entry `entry` came on at `secondsOfDay` (wall clock). Only a song after the last one that
    // came on moves the plan: going back a song, or a divider's page, does not.
    void cameOn(int entry, qint64 secondsOfDay);
    // The plan as it stands now (the plan before the set until a song came on).
    const std::optional<curfew_plan::Plan>& plan() const { return current_; }
    // Seconds behind the plan made before the set (below 0: ahead), once a song came on.
    std::optional<qint64> lateness() const { return lateness_; }
    // "on time", "3 min behind", "5 min ahead"; empty before a song came on or without a plan.
    QString statusText() const;
    // "38 min left" until the end time (or the planned end without one), "5 min past the end"
    // after it; empty without a plan.
    QString leftText(qint64 secondsOfDay) const;

private:
    QList<curfew_plan::Entry> entries_;
    std::optional<int> startMinutes_;
    std::optional<int> endMinutes_;
    std::optional<curfew_plan::Plan> planned_;
    std::optional<curfew_plan::Plan> current_;
    std::optional<qint64> lateness_;
    int lastStarted_ = -1;
};

}  // namespace stage
