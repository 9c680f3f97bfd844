#pragma once

// Fonts, icons and colours shared by the screens.

#include "style/palette.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace style {

// Registers the Roboto, Roboto Condensed and Material Icons fonts with the application (bundled
// at build time where the font packages were found, else taken from the system). Call once after
// the QApplication exists; safe to call again.
void loadFonts();

// "Roboto" for titles, "Roboto Condensed" for body text; falls back to the default family.
QFont titleFont(int pointSize = -1);
QFont bodyFont(int pointSize = -1);

// What the palette's colours are for, beyond the tables.
inline const QColor& kAccent = palette::kBlue700;      // headings, switches, active marks
inline const QColor& kIconGrey = palette::kGrey700;    // icons beside labels
inline const QColor& kSubtleText = palette::kGrey600;  // secondary lines and field labels
inline const QColor& kIconDark = palette::kGrey800;    // icons of buttons and menus

// An icon drawn from the Material Icons font by its ligature name ("inventory", "menu_book",
// "delete", ...). Where that font is missing, a blank icon of the same size keeps layouts steady.
QIcon materialIcon(const QString& name, const QColor& color = kIconDark);
// The outlined form of the same icon: the font has filled glyphs only, so the glyph's contours
// are stroked. Marks inactive and "off" states beside the filled form.
QIcon outlinedMaterialIcon(const QString& name, const QColor& color = kIconDark);
// A source's archive box: filled in the accent colour for the active source, outlined otherwise.
QIcon sourceIcon(bool active);

}  // namespace style
