#include "main_screen/setlist_keeping.h"

#include "main_screen/live_reload.h"
#include "main_screen/main_screen.h"
#include "workspace/workspace_refresh.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

// As long as the note about unreadable song files stays up.
constexpr int kNoteShownMs = 30000;

}  // namespace

SetlistKeeping::SetlistKeeping(MainScreen& page)
    : QObject(&page),
      page_(page),
      workspace_(page.workspace()),
      store_(page.platform().folders ? page.platform().folders->appDataFolder() : QString()) {
    source_ = page.session().settings.currentSource;
    connect(&workspace_, &Workspace::setlistChanged, this, [this] {
        store_.keep(source_, workspace_.setlistState(),
                    workspace_.seenVersion(workspace_.setlistName()));
    });
    connect(&page, &MainScreen::loadFinished, this, &SetlistKeeping::onLoadFinished);
    connect(&store_, &KeptSetlistStore::writeFailed, this,
            [this](const QString&, const QString& reason) {
                // Once is enough; every further change would repeat it.
                if (failureShown_) return;
                failureShown_ = true;
                showNote(QStringLiteral("The working setlist cannot be kept: %1").arg(reason));
            });
    noteHide_.setSingleShot(true);
    noteHide_.setInterval(kNoteShownMs);
    connect(&noteHide_, &QTimer::timeout, this, [this] {
        page_.withdrawStatusNote(note_);
        note_.clear();
    });
}

SetlistKeeping::~SetlistKeeping() = default;

void SetlistKeeping::finish() {
    store_.finish();
}

void SetlistKeeping::onLoadFinished() {
    Workspace& workspace = workspace_;
    const QString current = page_.session().settings.currentSource;
    if (restored_ && current != source_ && page_.session().sourceExists(source_)) {
        // Another source: what is pending for the old one is written under its name first.
        store_.flush();
        const QString left = source_;
        source_ = current;
        bringBack(left);
        return;
    }
    // Every load brings new records; the steps of the history follow them.
    workspace.relinkHistory();
    if (!restored_) {
        restored_ = true;
        source_ = current;
        bringBack(QString());
        return;
    }
    if (current == source_) return;
    // The source was renamed (or removed) on the settings page: the working setlist stays and
    // is kept under the name the source has now.
    source_ = current;
    store_.keep(source_, workspace.setlistState(), workspace.seenVersion(workspace.setlistName()));
}

void SetlistKeeping::bringBack(const QString& left) {
    Workspace& workspace = workspace_;
    const KeptSetlistStore::Restored kept =
        store_.restore(source_, page_.session().getAllSongs()->items);
    // Nothing kept (a first run, a new source) is a new, empty setlist.
    const SetlistState state =
        kept.status == KeptSetlistStore::Restored::Status::restored ? kept.state : SetlistState{};
    const bool atStart = left.isEmpty();
    const bool hadSteps = workspace.history().canUndo() || workspace.history().canRedo();
    // Shown once, with the file compared and the history as it begins.
    std::optional<Workspace::ChangeBatch> batch(std::in_place, workspace);
    if (atStart) {
        workspace.replaceSetlist(state, QStringLiteral("Source Switch"));
    } else {
        workspace.enterSource(left, source_, state);
    }
    // The file may have changed while the setlist was kept: on another computer, in a closed
    // window, under another source.
    const SetlistFileState fileState =
        workspace_refresh::compareWithFile(workspace, kept.fileVersion);
    // At start-up the history begins with the setlist as it was left, unless something was
    // already done while the library was loading.
    if (atStart && !hadSteps) workspace.clearHistory();
    batch.reset();
    if (page_.liveReload()) page_.liveReload()->tell(fileState);

    if (kept.status == KeptSetlistStore::Restored::Status::setAside) {
        showNote(
            kept.asidePath.isEmpty()
                ? QStringLiteral("The kept working setlist could not be read (%1)").arg(kept.reason)
                : QStringLiteral("The kept working setlist could not be read and was set "
                                 "aside as %1")
                      .arg(QFileInfo(kept.asidePath).fileName()));
    }
}

void SetlistKeeping::showNote(const QString& text) {
    note_ = page_.showStatusNote(text);
    noteHide_.start();
}
