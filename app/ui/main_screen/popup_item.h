#pragma once

// The form of every pop-up menu entry of the main screen.

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;

// An entry with icon and label; its data() is `value`, or the label when no value is given.
QAction* addPopupItem(QMenu& menu, const QString& icon, const QString& text,
                      std::function<void()> onTap = {},
                      const std::optional<QString>& value = std::nullopt);
