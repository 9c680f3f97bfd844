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
    static QList<ListViewItem>& setlistRows(HomePageManager& workspace) {
        return workspace.setlistRows_;
    }
    // The whole list behind the song table; it is shown, through the query, at once.
    static void setSongRows(HomePageManager& workspace, QList<ListViewItem> rows) {
        workspace.listRows_ = std::move(rows);
        workspace.showMatchingRows();
    }
    static void appendSongRow(HomePageManager& workspace, ListViewItem row) {
        workspace.takeBackSourceRows();
        workspace.listRows_.append(std::move(row));
        workspace.showMatchingRows();
    }
    static void setSetlistName(HomePageManager& workspace, const QString& name) {
        workspace.setlistName_ = name;
    }
    static void setUnsavedChanges(HomePageManager& workspace, bool changed) {
        workspace.setlistChanged_ = changed;
    }
    static void setSourceAnchor(HomePageManager& workspace, int row) {
        workspace.sourceAnchor_ = row;
    }
    static void setSetlistAnchor(HomePageManager& workspace, int row) {
        workspace.setlistAnchor_ = row;
    }
};
