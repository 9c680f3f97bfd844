#pragma once

// Writers for the files Corvelle keeps in a source's "Setlists" folder. Both return 0 when the
// file was written and -1 when it was not; *errorText then says why, in words for the user.

#include "services/data_layer.h"

#include <QString>

namespace file_operations {

// Whether the name can be used as a file name inside "Setlists": not empty, no path separator,
// not "." or "..", no control characters.
bool isSafeSetlistName(const QString& name);

// Writes <sourceFolder>/Setlists/<name>.txt, replacing any older file atomically.
int saveSetlist(const QString& sourceFolder, const Setlist& setlist, QString* errorText = nullptr);

// The text saveSetlist writes for the setlist.
QString setlistText(const Setlist& setlist);

// Writes <sourceFolder>/Setlists/output.html, replacing any older page atomically.
int saveHTMLFile(const QString& sourceFolder, const QString& text, QString* errorText = nullptr);

// Path of the printable page for the source folder; "" when no folder is given.
QString htmlFilePath(const QString& sourceFolder);

}  // namespace file_operations
