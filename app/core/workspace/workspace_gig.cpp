// The working setlist's settings for the gig: tonight's settings of an entry, the end time, and
// the plan against it.

#include "setlists/curfew_plan.h"
#include "setlists/gig_settings.h"
#include "workspace/workspace.h"

void Workspace::setSetlistTimes(std::optional<int> start, std::optional<int> end) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    // An end time alone plans nothing; it is kept only with a start.
    if (!start) end.reset();
    if (start == setlistStart_ && end == setlistEndTime_) return;
    SetlistState before = setlistState();
    setlistStart_ = start;
    setlistEndTime_ = end;
    updateSetlistContent();
    commitEdit(QStringLiteral("Set Start Time"), std::move(before));
}

void Workspace::setGigSettings(int index, const GigSettings& settings) {
    ChangeBatch batch(*this, WorkspaceChange::shown);
    if (index < 0 || index >= setlistRows_.size()) return;
    const SetlistItemPtr& item = setlistRows_[index].item;
    SetlistItemPtr edited = gig_settings::withSettings(*item, settings);
    if (gig_settings::of(*edited) == gig_settings::of(*item)) return;
    SetlistState before = setlistState();
    // A new record, as for every edit: the undo steps keep the old one as it was.
    setlistRows_[index].item = std::move(edited);
    updateSetlistContent();
    commitEdit(QStringLiteral("Gig Settings"), std::move(before));
}

void Workspace::planCurfew() {
    for (TableRow& row : setlistRows_) row.dropSuggested = false;
    curfewPlan_.reset();
    if (!setlistStart_ || !setlistEndTime_) return;
    QList<SetlistItemPtr> items;
    items.reserve(setlistRows_.size());
    for (const TableRow& row : setlistRows_) items.append(row.item);
    const QList<curfew_plan::Entry> entries = curfew_plan::entriesOf(
        items, session_.settings.timeBetween, session_.settings.undatedSongLength);
    curfewPlan_ = curfew_plan::plan(entries, *setlistStart_, setlistEndTime_);
    for (int index : curfewPlan_->drops) setlistRows_[index].dropSuggested = true;
}
