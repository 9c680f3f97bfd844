#pragma once

// The stored setlists as a list that can be searched and scrolled, for Load in a library that
// has more of them than a menu shows well.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The chosen name, or nothing when cancelled. Typing narrows the list to the names that contain
// the text (case ignored); RETURN or a double click loads the highlighted one.
std::optional<QString> pickSetlist(QWidget* parent, const QStringList& names);
