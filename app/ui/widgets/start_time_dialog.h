#pragma once

// The dialog that sets when the working setlist starts, opened from the setlist's context menu
// and by a click on the summary line.

#include "workspace/workspace.h"

#include <optional>

class QWidget;

// What the dialog returns on OK: the start in minutes after midnight, or none for an empty
// field.
struct StartTimeAnswer {
    std::optional<int> minutes;
    // When the set must be over, the same way; none without a start time.
    std::optional<int> endMinutes;
};

// The modal dialog, showing `current`; the set's length (songs and breaks) gives the end it
// previews. Nothing when cancelled. OK stays disabled while a text is no time of day.
std::optional<StartTimeAnswer> getStartTime(QWidget* parent, std::optional<int> current,
                                            qint64 runningTime,
                                            std::optional<int> currentEnd = std::nullopt);

// Asks for the working setlist's start and end time and sets them; true when they changed.
bool editStartTime(QWidget* parent, Workspace& workspace);
