#pragma once

// The sample library as the user gets it: a copy of the installed samples in a folder of their
// own, which they may edit and save setlists into without touching the installed files.

#include <QString>

struct SampleCopy {
    QString folder;  // the user's copy; set when the copy can be used
    QString error;   // why it cannot; empty on success
};

// "Corvelle sample songs", the folder's name inside the documents folder.
QString sampleSongsFolderName();

// Copies the samples from `installed` into <documents>/Corvelle sample songs. Files already
// there are kept as they are (the user may have changed them, or saved setlists beside them);
// only missing ones are copied, and every copy is writable by its owner, whatever the installed
// file's permissions.
SampleCopy copySampleSongs(const QString& installed, const QString& documents);
