#pragma once

// Bringing the workspace up to date after the library was read again from its folder, without
// disturbing the user: the working setlist, its name and unsaved mark, the list shown in the
// song table, its sort and the selection in both tables stay; records are swapped for the new
// ones and the figures are recomputed.

#include "library/library.h"
#include "workspace/workspace.h"

// What happened to the file of the working setlist.
enum class SetlistFileState {
    unchanged,           // not touched (or the setlist has no name)
    reloaded,            // changed on disk and, with no unsaved changes, taken in
    changedWhileEdited,  // changed on disk while the user has unsaved changes: theirs stays
    removed,             // gone from disk: the rows stay, now as unsaved changes
};

namespace workspace_refresh {

// Call after the library has been replaced by a reload that found `changes`.
SetlistFileState followLibrary(Workspace& workspace, const LibraryChanges& changes);

// Compares a working setlist brought back from the kept copy (at start-up, after a source
// switch) with its file on disk, of which the window had last seen `seenVersion`. Unchanged:
// nothing to do; changed and no unsaved changes: the file's version is taken in; changed under
// unsaved changes: the user's rows stay and the file is noted as changed on disk; gone: the rows
// stay, marked unsaved.
SetlistFileState compareWithFile(Workspace& workspace, const QByteArray& seenVersion);

// Makes the stored setlist of this name the working setlist again, keeping the selection of
// rows that are still there ("Reload" after the file changed on disk).
void reloadWorkingSetlist(Workspace& workspace);

// Points the working setlist's records at the library now installed (after a full reload) and
// recomputes its figures.
void relinkWorkingSetlist(Workspace& workspace);

}  // namespace workspace_refresh
