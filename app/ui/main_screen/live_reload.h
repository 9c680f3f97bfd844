#pragma once

// Shows a library that was read again because its folder changed: the workspace is brought up
// to date in place (same list, sort, selection and scroll position), and a change on disk to the
// setlist being edited is told in a passing line that offers to take it in.

#include "library/library.h"
#include "workspace/workspace_refresh.h"

#include <QObject>
#include <QString>

class MainScreen;
class PassingNotice;

class LiveReload : public QObject {
    Q_OBJECT
public:
    explicit LiveReload(MainScreen& page);

    PassingNotice* notice() const { return notice_; }
    // Tells what happened to the working setlist's file, in the passing line; "Reload" takes the
    // version on disk.
    void tell(SetlistFileState state);
    // Makes the version on disk the working setlist ("Reload").
    void takeDiskVersion();
    // The change on disk was resolved (a save, a reload): a passing line still offering the
    // version on disk goes at once.
    void withdrawChangeNotice();

private:
    void onReloaded(const LibraryChanges& changes);
    // Redraws the page as it is, without moving the keyboard focus or the scroll positions.
    void showInPlace(const LibraryChanges* changes);

    MainScreen& page_;
    PassingNotice* notice_ = nullptr;
    QString changeNoticeText_;  // the offer to reload, as last shown
};
