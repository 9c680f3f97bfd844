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

// "Roboto" for titles, "RobotoCondensed" for body text; falls back to the default family.
QFont titleFont(int pointSize = -1);
QFont bodyFont(int pointSize = -1);

// An icon drawn from the Material Icons font by its ligature name ("inventory", "menu_book",
// "delete", ...). Where that font is missing, a blank icon of the same size keeps layouts steady.
QIcon materialIcon(const QString& name, const QColor& color = QColor(0x42, 0x42, 0x42));
bool hasMaterialIcons();

}  // namespace style
