#pragma once

// What the setlist's cells show of tonight's settings and of the comments of dividers and
// instructions: marks beside the title, the key as played, and the tooltips that say it all.

#include "workspace/workspace.h"

#include <QString>

namespace gig_cells {

// Whether any row of the working setlist is played in a key of its own tonight.
bool anyGigKey(const Workspace& workspace);
// The title with its marks: "✎" for a note or a comment, the capo, "(optional)", "(drop)" when
// the plan leaves the song out, a divider's break.
QString titleWithMarks(const TableRow& row);
// The Key cell: "G→A" for a song played in another key tonight.
QString keyCell(const SetlistItem& item);
// The tooltip of the Title and Key cells: the note or comment, the key and capo, the drop; "" when
// there is nothing to tell.
QString toolTip(const TableRow& row);

}  // namespace gig_cells
