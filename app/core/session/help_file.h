#pragma once

// Where the help page installed with the program lies.

#include <QString>

// The help page beside the program: <datadir>/corvelle/help/help.html above its bin folder (also
// in the build tree), or Resources/help/help.html in a macOS bundle. Empty when neither is there.
QString installedHelpFile(const QString& programFolder);
