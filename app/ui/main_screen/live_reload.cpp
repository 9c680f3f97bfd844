#include "main_screen/live_reload.h"

#include "main_screen/main_screen.h"
#include "tables/song_tables.h"
#include "widgets/passing_notice.h"
#include "workspace/workspace_refresh.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace {

struct ScrollPosition {
    int vertical = 0;
    int horizontal = 0;
};

ScrollPosition scrollOf(const SongTable* table) {
    return {table->view()->verticalScrollBar()->value(),
            table->view()->horizontalScrollBar()->value()};
}

void restoreScroll(const SongTable* table, const ScrollPosition& position) {
    table->view()->verticalScrollBar()->setValue(position.vertical);
    table->view()->horizontalScrollBar()->setValue(position.horizontal);
}

// Past one changed song in this many rows, the columns are measured whole again.
constexpr qsizetype kRemeasureShare = 8;

}  // namespace

LiveReload::LiveReload(MainScreen& page) : QObject(&page), page_(page) {
    notice_ = new PassingNotice(page.body());
    notice_->keepClearOf(page.summaryLabel());
    connect(&page.session().follower(), &LibraryFollower::reloaded, this, &LiveReload::onReloaded);
    // A folder the system will not watch is still looked at now and then; the user should know
    // why changes take longer to show.
    connect(&page.session().follower().watcher(), &FolderWatcher::followingChanged, this,
            [this](const QString& reason) {
                if (!reason.isEmpty()) notice_->showMessage(reason);
            });
}

void LiveReload::onReloaded(const LibraryChanges& changes) {
    SetlistFileState state;
    {
        // Shown below, with the focus and the scroll positions kept.
        const auto quiet = Workspace::ChangeBatch::quiet(page_.workspace());
        state = workspace_refresh::followLibrary(page_.workspace(), changes);
    }
    showInPlace(&changes);
    tell(state);
}

void LiveReload::tell(SetlistFileState state) {
    switch (state) {
        case SetlistFileState::changedWhileEdited:
            changeNoticeText_ = QStringLiteral("\u201C%1\u201D was changed on disk")
                                    .arg(page_.workspace().setlistName());
            notice_->showMessage(changeNoticeText_, QStringLiteral("Reload"),
                                 [this] { takeDiskVersion(); });
            break;
        case SetlistFileState::removed:
            notice_->showMessage(
                QStringLiteral("\u201C%1\u201D was removed from the folder; save to keep it")
                    .arg(page_.workspace().setlistName()));
            break;
        case SetlistFileState::reloaded:
        case SetlistFileState::unchanged:
            break;
    }
}

void LiveReload::takeDiskVersion() {
    {
        const auto quiet = Workspace::ChangeBatch::quiet(page_.workspace());
        workspace_refresh::reloadWorkingSetlist(page_.workspace());
    }
    showInPlace(nullptr);
}

void LiveReload::withdrawChangeNotice() {
    // Another message may have taken the line since; that one stays.
    if (notice_->isVisible() && notice_->textLabel()->text() == changeNoticeText_) notice_->hide();
    changeNoticeText_.clear();
}

void LiveReload::showInPlace(const LibraryChanges* changes) {
    const ScrollPosition source = scrollOf(page_.songTable());
    const ScrollPosition setlist = scrollOf(page_.setlistTable());
    const QPointer<QWidget> focused = QApplication::focusWidget();

    // Measuring every title of a big library again grows with it: a few changed songs only
    // widen the columns where their texts need it; a column may stay wider than the library
    // needs until the next full load.
    if (changes && !changes->songs.isEmpty()) {
        const qsizetype rows = page_.workspace().songRows().size();
        if (changes->songs.size() * kRemeasureShare > rows) {
            page_.measureSongColumns();
        } else {
            page_.songTable()->widenFor(changes->newSongs);
        }
    }
    page_.measureSetlistColumns();
    page_.redraw();

    restoreScroll(page_.songTable(), source);
    restoreScroll(page_.setlistTable(), setlist);
    // A reload is nothing the user did: whatever they were typing into keeps the keyboard.
    if (focused && focused != QApplication::focusWidget()) focused->setFocus(Qt::OtherFocusReason);
}
