#pragma once

// The dialogs of the main window's commands. Each is modal and returns nothing when the user
// cancels, presses Escape or closes it.

#include <QString>

#include <optional>

class QWidget;

// What the divider/instruction editor returns.
struct NonSongContent {
    QString title;
    QString details;
};

// "Save Setlist As": the name exactly as typed (possibly empty).
std::optional<QString> askSetlistName(QWidget* parent, const QString& initialName);

// "Overwrite file": true only for OK.
bool getOKCancel(QWidget* parent);

// "Setlist changed on disk", asked by Save when the file holds a version the window has not
// seen: replace it, save under another name instead, or cancel.
enum class ChangedFileAnswer { replace, saveAs, cancel };
ChangedFileAnswer askReplaceChangedFile(QWidget* parent, const QString& name);

// The divider/instruction editor titled `dialogTitle`, with the two fields filled in.
std::optional<NonSongContent> getNonSongContent(QWidget* parent, const QString& dialogTitle,
                                                const QString& title, const QString& details);
