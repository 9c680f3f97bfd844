#pragma once

// The undo history of the working setlist. Each step keeps the setlist as it was before and after
// the change: the list of records (shared with the library, never copied), the name, the start
// time and whether it held unsaved changes. Records are never edited in place by the workspace, so
// a step's lists stay true however much happens afterwards.

#include "library/library.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The working setlist as the history and the kept copy on disk see it.
struct SetlistState {
    QList<SetlistItemPtr> items;
    QString name;
    bool changed = false;
    std::optional<int> start;  // minutes after midnight
    std::optional<int> end;    // when the set must be over, the same

    // Whether the setlist's content is the same: its rows and its start and end times.
    bool sameContent(const SetlistState& other) const {
        return start == other.start && end == other.end && items == other.items;
    }
    bool operator==(const SetlistState& other) const {
        return changed == other.changed && name == other.name && sameContent(other);
    }
};

class SetlistHistory {
public:
    static constexpr int kDefaultDepth = 200;

    explicit SetlistHistory(int depth = kDefaultDepth);

    // A change labelled `label` ("Clear", "Add Songs") took the working setlist from `before` to
    // `after`. Whatever could be redone is dropped; beyond the depth the oldest step goes. A step
    // that replaces the setlist as a whole (Clear, Load, a source switch) starts a new setlist: a
    // later save names only the states from there on.
    void record(const QString& label, SetlistState before, SetlistState after,
                bool replacesSetlist = false);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The label of the step that undo (redo) would take back (do again); "" when there is none.
    QString undoLabel() const;
    QString redoLabel() const;
    // Steps back (forward) and returns the state to show; nothing when there is no such step.
    std::optional<SetlistState> undo();
    std::optional<SetlistState> redo();

    // The working setlist has been saved as `saved.name`. Every state of the same setlist takes
    // the name (undoing after "Save as" keeps the new name), and every state under that name is
    // marked changed unless it holds exactly what the file now holds: undoing back to the saved
    // state clears the mark, undoing past it sets it.
    void saved(const SetlistState& saved);

    // Lets `relink` rewrite the records of every kept state, e.g. to point them at the records of
    // a library that has been read again.
    void relinkItems(const std::function<void(QList<SetlistItemPtr>&)>& relink);

    void clear();
    int depth() const { return depth_; }
    int undoCount() const { return int(position_); }
    int redoCount() const { return int(steps_.size() - position_); }

private:
    struct Step {
        QString label;
        SetlistState before;
        SetlistState after;
        quint64 beforeSetlist = 0;  // which setlist (in the sense of record()) each state is of
        quint64 afterSetlist = 0;
    };

    QList<Step> steps_;       // oldest first
    qsizetype position_ = 0;  // steps_[0, position_) are done
    quint64 setlist_ = 0;     // the setlist the current state belongs to
    quint64 lastSetlist_ = 0;
    int depth_;
};
