/*
 * Keeps undo steps as pairs of states, before and after, with a position that counts the steps now
 * applied. Undo hands back the before state of the step below the position, redo the after state
 * of the step at it. Each state also carries a setlist number, which tells edits of one setlist
 * from a switch to another and lets a save update the right states.
 */
#include "workspace/setlist_history.h"

#include <QHash>

#include <algorithm>

SetlistHistory::SetlistHistory(int depth) : depth_(std::max(1, depth)) {}

void SetlistHistory::record(const QString& label, SetlistState before, SetlistState after,
                            bool replacesSetlist) {
    // A new step drops whatever could still be redone.
    steps_.resize(position_);
    // Consecutive steps share the list between them instead of holding two equal copies.
    if (!steps_.isEmpty() && steps_.last().after.items == before.items) {
        before.items = steps_.last().after.items;
    }
    Step step{label, std::move(before), std::move(after), setlist_, setlist_};
    // Numbers come from a counter that undo does not wind back, so a setlist opened after an undo
    // does not share a dropped one's number.
    if (replacesSetlist) step.afterSetlist = setlist_ = ++lastSetlist_;
    steps_.append(std::move(step));
    if (steps_.size() > depth_) steps_.removeFirst();
    position_ = steps_.size();
}

QString SetlistHistory::undoLabel() const {
    return canUndo() ? steps_[position_ - 1].label : QString();
}

QString SetlistHistory::redoLabel() const {
    return canRedo() ? steps_[position_].label : QString();
}

std::optional<SetlistState> SetlistHistory::undo() {
    if (!canUndo()) return std::nullopt;
    // With 3 steps applied this reads step 2 and leaves the position at 2, where redo finds the
    // same step.
    const Step& step = steps_[--position_];
    setlist_ = step.beforeSetlist;
    return step.before;
}

std::optional<SetlistState> SetlistHistory::redo() {
    if (!canRedo()) return std::nullopt;
    const Step& step = steps_[position_++];
    setlist_ = step.afterSetlist;
    return step.after;
}

void SetlistHistory::saved(const SetlistState& saved) {
    const auto update = [&](SetlistState& state, quint64 setlist) {
        // The name goes first, since the next line compares it: states of the current setlist take
        // the saved name, then every state under that name is marked changed or not by its
        // content.
        if (setlist == setlist_) state.name = saved.name;
        if (state.name == saved.name) state.changed = !state.sameContent(saved);
    };
    for (Step& step : steps_) {
        update(step.before, step.beforeSetlist);
        update(step.after, step.afterSetlist);
    }
}

void SetlistHistory::relinkItems(const std::function<void(QList<SetlistItemPtr>&)>& relink) {
    // States share lists; each list is relinked once and stays shared afterwards.
    QHash<const SetlistItemPtr*, QList<SetlistItemPtr>> done;
    // Were an old list freed during the pass, a new one could get its address and be mistaken for
    // it in the map.
    QList<QList<SetlistItemPtr>> keepAlive;
    const auto relinkOnce = [&](QList<SetlistItemPtr>& items) {
        if (items.isEmpty()) return;
        const SetlistItemPtr* key = items.constData();
        const auto found = done.constFind(key);
        if (found != done.cend()) {
            items = *found;
            return;
        }
        const QList<SetlistItemPtr> old = items;  // keeps `key` alive while the map holds it
        relink(items);
        done.insert(key, items);
        keepAlive.append(old);
    };
    for (Step& step : steps_) {
        relinkOnce(step.before.items);
        relinkOnce(step.after.items);
    }
}

void SetlistHistory::clear() {
    steps_.clear();
    position_ = 0;
}
