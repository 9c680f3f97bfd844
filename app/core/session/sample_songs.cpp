/*
 * Copies the installed samples into the user's documents folder in two passes: all source files
 * are listed first, then the missing ones are copied one by one. Failures come back as text for
 * the user, with an empty folder.
 */
#include "session/sample_songs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString sampleSongsFolderName() {
    return QStringLiteral("Corvelle sample songs");
}

SampleCopy copySampleSongs(const QString& installed, const QString& documents) {
    const QString shownInstalled = QDir::toNativeSeparators(installed);
    QStringList files;
    // A missing installed folder yields no entries, just like an empty one, so both end in the
    // error below before anything is created.
    QDirIterator it(installed, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    if (files.isEmpty()) {
        return {QString(),
                QStringLiteral("The sample songs were not installed with this copy of Corvelle "
                               "(looked in \u201C%1\u201D).")
                    .arg(shownInstalled)};
    }

    const QString target = QDir(documents).filePath(sampleSongsFolderName());
    const QString shownTarget = QDir::toNativeSeparators(target);
    if (QFileInfo(target).exists() && !QFileInfo(target).isDir()) {
        return {QString(),
                QStringLiteral("\u201C%1\u201D is a file; the sample songs need a folder of "
                               "that name.")
                    .arg(shownTarget)};
    }
    const QDir from(installed);
    for (const QString& file : std::as_const(files)) {
        // The relative path keeps subfolders: <installed>/a/b.txt becomes <target>/a/b.txt.
        const QString copy = target + QLatin1Char('/') + from.relativeFilePath(file);
        if (QFileInfo::exists(copy)) continue;
        // QFile::copy does not create parent folders, so mkpath must run first; it also succeeds
        // when the folder already exists.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy)) {
            // Files copied before the failure stay, and a later call skips them and goes on with
            // the rest.
            return {QString(),
                    QStringLiteral("Could not copy the sample songs into \u201C%1\u201D.")
                        .arg(shownTarget)};
        }
        // Installed files are often read-only; the user's copy must take edits and saves.
        QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOwner);
    }
    return {target, QString()};
}
