// The working setlist's undo history: its steps, and the histories of the sources not shown,
// each kept for its own library.

#include "workspace/workspace.h"

#include "library/song_relink.h"

#include <optional>
#include <utility>

bool Workspace::undo() {
    ChangeBatch batch(*this);
    const std::optional<SetlistState> state = history_.undo();
    if (!state) return false;
    showState(*state);
    batch.add(WorkspaceChange::setlistLines);
    return true;
}

bool Workspace::redo() {
    ChangeBatch batch(*this);
    const std::optional<SetlistState> state = history_.redo();
    if (!state) return false;
    showState(*state);
    batch.add(WorkspaceChange::setlistLines);
    return true;
}

SetlistState Workspace::setlistState() const {
    SetlistState state;
    state.items.reserve(setlistRows_.size());
    for (const TableRow& row : setlistRows_) state.items.append(row.item);
    state.name = setlistName_;
    state.changed = setlistChanged_;
    state.start = setlistStart_;
    state.end = setlistEndTime_;
    return state;
}

void Workspace::replaceSetlist(const SetlistState& state, const QString& label) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    SetlistState before = setlistState();
    takeState(state);
    commitReplacement(label, std::move(before));
}

void Workspace::enterSource(const QString& left, const QString& entered,
                            const SetlistState& state) {
    ChangeBatch batch(*this, WorkspaceChange::setlistLines);
    const int depth = history_.depth();
    otherSourcesHistory_.insert(left, std::move(history_));
    history_ = otherSourcesHistory_.contains(entered) ? otherSourcesHistory_.take(entered)
                                                      : SetlistHistory(depth);
    // Kept while another library was shown: its records follow this library as read now.
    relinkHistory();
    showState(state);
}

void Workspace::forgetSourceHistory(const QString& name) {
    // Relinked by file name, steps of the library the name stood for would put its songs into
    // the setlist of whatever library the name stands for next.
    otherSourcesHistory_.remove(name);
    if (name == session_.settings.currentSource) history_.clear();
}

void Workspace::moveSourceHistory(const QString& from, const QString& to) {
    // The shown source's history is the live one and needs no move.
    otherSourcesHistory_.remove(to);
    if (otherSourcesHistory_.contains(from)) {
        otherSourcesHistory_.insert(to, otherSourcesHistory_.take(from));
    }
}

void Workspace::relinkHistory() {
    // The load built the lookups over the whole library; a history that holds no rows, as at
    // start-up, does not even ask for them.
    std::optional<SongRelinker> relinker;
    history_.relinkItems([&](QList<SetlistItemPtr>& items) {
        if (!relinker) relinker.emplace(session_.library.songLookups());
        relinker->relinkAll(items);
    });
}

void Workspace::commitEdit(const QString& label, SetlistState before) {
    SetlistState after = setlistState();
    if (after.sameContent(before)) return;  // nothing moved, added, taken away or retimed
    setlistChanged_ = after.changed = true;
    history_.record(label, std::move(before), std::move(after));
    ++setlistSteps_;
    Q_EMIT setlistChanged();
}

void Workspace::commitReplacement(const QString& label, SetlistState before) {
    SetlistState after = setlistState();
    if (after == before) return;
    history_.record(label, std::move(before), std::move(after), true);
    ++setlistSteps_;
    Q_EMIT setlistChanged();
}

void Workspace::showState(const SetlistState& state) {
    takeState(state);
    ++setlistSteps_;
    Q_EMIT setlistChanged();
}
