#pragma once

// Fonts, icons and colours shared by the screens.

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

// Colours the screens share beyond the tables' own (Material palette names).
inline const QColor kAccent{0x19, 0x76, 0xD2};      // blue 700: headings, switches, active marks
inline const QColor kIconGrey{0x61, 0x61, 0x61};    // grey 700: icons beside labels
inline const QColor kSubtleText{0x75, 0x75, 0x75};  // grey 600: secondary lines and field labels
inline const QColor kIconDark{0x42, 0x42, 0x42};    // grey 800: icons of buttons and menus

// The background of a song's row for its colour code (r, g, b, y, c, p in either case: the
// palette's shade 100); white for any other code.
QColor codeColor(const QString& code);

// An icon drawn from the Material Icons font by its ligature name ("inventory", "menu_book",
// "delete", ...). Where that font is missing, a blank icon of the same size keeps layouts steady.
QIcon materialIcon(const QString& name, const QColor& color = kIconDark);
// The outlined form of the same icon: the font has filled glyphs only, so the glyph's contours
// are stroked. Marks inactive and "off" states beside the filled form.
QIcon outlinedMaterialIcon(const QString& name, const QColor& color = kIconDark);
// A source's archive box: filled in the accent colour for the active source, outlined otherwise.
QIcon sourceIcon(bool active);

}  // namespace style
