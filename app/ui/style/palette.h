#pragma once

// Every colour the screens draw with, in one place: the tables, the set-shape strip, the top bars
// and the style sheets take theirs from here. Names follow the Material palette where the colour
// is one of its shades, and say where it is used where it is not.

#include <QColor>
#include <QString>

namespace palette {

inline const QColor kWhite{0xFF, 0xFF, 0xFF};
inline const QColor kBlack{0x00, 0x00, 0x00};

inline const QColor kGrey100{0xF5, 0xF5, 0xF5};
inline const QColor kGrey200{0xEE, 0xEE, 0xEE};
inline const QColor kGrey300{0xE0, 0xE0, 0xE0};
inline const QColor kGrey400{0xBD, 0xBD, 0xBD};
inline const QColor kGrey500{0x9E, 0x9E, 0x9E};
inline const QColor kGrey600{0x75, 0x75, 0x75};
inline const QColor kGrey700{0x61, 0x61, 0x61};
inline const QColor kGrey800{0x42, 0x42, 0x42};
inline const QColor kGrey900{0x21, 0x21, 0x21};

inline const QColor kBlue50{0xE3, 0xF2, 0xFD};
inline const QColor kBlue200{0x90, 0xCA, 0xF9};
inline const QColor kBlue500{0x21, 0x96, 0xF3};
inline const QColor kBlue700{0x19, 0x76, 0xD2};
inline const QColor kBlue800{0x15, 0x65, 0xC0};
inline const QColor kBlue900{0x0D, 0x47, 0xA1};
inline const QColor kBlueGrey100{0xCF, 0xD8, 0xDC};
inline const QColor kRed800{0xC6, 0x28, 0x28};
inline const QColor kErrorText{0xB3, 0x26, 0x1E};  // the error red of Material 3

// The rows of songs by their colour code: the shade 100 of each.
inline const QColor kRed100{0xFF, 0xCD, 0xD2};
inline const QColor kGreen100{0xC8, 0xE6, 0xC9};
inline const QColor kBlue100{0xBB, 0xDE, 0xFB};
inline const QColor kYellow100{0xFF, 0xF9, 0xC4};
inline const QColor kCyan100{0xB2, 0xEB, 0xF2};
inline const QColor kPurple100{0xE1, 0xBE, 0xE7};

inline const QColor kTopBar{0xEE, 0xF3, 0xFB};        // the bars at the top of both pages
inline const QColor kTopBarEdge{0xD6, 0xDE, 0xEA};    // the line below the settings page's bar
inline const QColor kWarningStrip{0xFF, 0xF4, 0xD6};  // the strip that says something is wrong
inline const QColor kNotice{0x32, 0x32, 0x32};        // a passing notice
inline const QColor kDrawerEdge{0xD0, 0xD0, 0xD0};    // the navigation drawer's right edge

// The background of a song's row for its colour code (r, g, b, y, c, p in either case); white
// for any other code.
QColor codeColor(const QString& code);

// The style sheet with every "$name" of a colour above (without its "k": "$blue700") written as
// that colour's "#RRGGBB".
QString sheet(const QString& text);

}  // namespace palette
