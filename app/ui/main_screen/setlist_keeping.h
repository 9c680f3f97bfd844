#pragma once

// Keeps the main window's working setlist on disk, per source (KeptSetlistStore): every change
// is written shortly after it is made and once more when the window closes. When the start-up
// load is in, the kept setlist of the current source comes back as it was; after a switch to
// another source, that source's kept setlist replaces the working setlist, with the undo history
// that source had (no step of one library can bring its rows into another's setlist). A kept
// file that cannot be read is set aside and a passing note says so.

#include "setlists/kept_setlist.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Workspace;
class MainScreen;

class SetlistKeeping : public QObject {
public:
    explicit SetlistKeeping(MainScreen& page);
    ~SetlistKeeping() override;

    KeptSetlistStore& store() { return store_; }
    // Writes what is pending and waits for it (the window is about to close).
    void finish();

private:
    void onLoadFinished();
    // The setlist kept for source_ is shown: at start-up (`left` "") as the history's start,
    // after a switch from `left` with the history source_ had.
    void bringBack(const QString& left);
    void showNote(const QString& text);

    MainScreen& page_;
    Workspace& workspace_;
    KeptSetlistStore store_;
    bool restored_ = false;
    QString source_;  // the source whose working setlist the window shows
    QTimer noteHide_;
    QString note_;
    bool failureShown_ = false;
};
