#pragma once

// For tests and benchmarks only: puts prepared rows and marks into a workspace the way no
// command does (figures, numbers and selection given by hand, songs that are in no library), so
// that a table or a figure can be checked against exactly the rows given. The program itself
// changes the workspace through its commands.

#include "workspace/workspace.h"

#include <QList>
#include <QString>

class WorkspaceSetUp {
public:
    // The working setlist's rows, to be filled or changed in place; nothing is recomputed.
    static QList<TableRow>& setlistRows(Workspace& workspace) { return workspace.setlistRows_; }
    // The whole list behind the song table; it is shown, through the query, at once.
    static void setSongRows(Workspace& workspace, QList<TableRow> rows) {
        workspace.listRows_ = std::move(rows);
        workspace.showMatchingRows();
    }
    static void appendSongRow(Workspace& workspace, TableRow row) {
        workspace.takeBackSourceRows();
        workspace.listRows_.append(std::move(row));
        workspace.showMatchingRows();
    }
    static void setSetlistName(Workspace& workspace, const QString& name) {
        workspace.setlistName_ = name;
    }
    static void setUnsavedChanges(Workspace& workspace, bool changed) {
        workspace.setlistChanged_ = changed;
    }
    static void setSongAnchor(Workspace& workspace, int row) { workspace.songAnchor_ = row; }
    static void setSetlistAnchor(Workspace& workspace, int row) { workspace.setlistAnchor_ = row; }
    // Whether a header click would order titles and artists by ranks the load made.
    static bool sortsByRanks(Workspace& workspace) { return workspace.sortRanks() != nullptr; }
};
