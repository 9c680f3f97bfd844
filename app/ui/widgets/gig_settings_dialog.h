#pragma once

// The small dialog for tonight's settings of a setlist entry: a song's key, capo, note and
// whether it may be dropped; a divider's break. Opened from the setlist's context menu and by a
// double click on a song's Key cell.

#include "setlists/gig_settings.h"
#include "workspace/workspace.h"

#include <optional>

class QWidget;

// The modal dialog for `item`, showing its settings. Nothing when cancelled.
std::optional<GigSettings> getGigSettings(QWidget* parent, const SetlistItem& item);

// Whether the entry has settings to edit: songs and dividers.
bool hasGigSettings(const SetlistItem& item);

// Asks for the settings of the working setlist's row `index` and sets them, as one step; true
// when they changed.
bool editGigSettings(QWidget* parent, Workspace& workspace, int index);
