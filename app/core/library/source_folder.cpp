/*
 * Examines a source's path and turns the resulting state into the words shown in place of an empty
 * song table. checkSourceFolder derives a FolderState from the file system as it is at that
 * moment; emptyLibraryMessage formats a state it is given without looking at the disk again, so
 * the state and the path passed to it have to belong together. The remaining functions supply a
 * fixed hint and the name for a source opened from a folder.
 */
#include "library/source_folder.h"

#include <QDir>
#include <QFileInfo>

FolderState checkSourceFolder(const QString& path) {
    // Settled before QFileInfo is asked, so that a source without a folder gives notSet rather
    // than missing.
    if (path.isEmpty()) return FolderState::notSet;
    const QFileInfo info(path);
    // Asked in this order because exists() can say no for a folder this user may not enter;
    // a dangling link is "missing" too: there is nothing to open at the path.
    if (info.isDir()) return info.isReadable() ? FolderState::listed : FolderState::unreadable;
    return info.exists() ? FolderState::notAFolder : FolderState::missing;
}

std::optional<EmptyLibraryMessage> emptyLibraryMessage(FolderState state, const QString& path) {
    using Offer = EmptyLibraryMessage::Offer;
    // Only the displayed text gets the platform's separators: on Windows, C:/Songs reads C:\Songs.
    const QString shown = QDir::toNativeSeparators(path);
    switch (state) {
        case FolderState::unknown:
            return std::nullopt;
        case FolderState::notSet:
            return EmptyLibraryMessage{
                QStringLiteral("No song folder chosen yet"),
                QStringLiteral(
                    "Corvelle lists the ChordPro song files of a folder here. Choose the "
                    "folder that holds your songs, or start with a few sample songs."),
                Offer::samples};
        case FolderState::missing:
            return EmptyLibraryMessage{
                QStringLiteral("The folder \u201C%1\u201D does not exist").arg(shown),
                QStringLiteral("It may have been moved, renamed or be on a disk that is not "
                               "connected. Choose the folder again, or change the source in "
                               "Settings."),
                Offer::settings};
        case FolderState::notAFolder:
            return EmptyLibraryMessage{
                QStringLiteral("\u201C%1\u201D is a file, not a folder").arg(shown),
                QStringLiteral(
                    "A source is a folder of song files. Choose the folder, or change the "
                    "source in Settings."),
                Offer::settings};
        case FolderState::unreadable:
            return EmptyLibraryMessage{
                QStringLiteral("The folder \u201C%1\u201D cannot be read").arg(shown),
                QStringLiteral(
                    "Corvelle is not allowed to list it. Check the folder's permissions, "
                    "choose another folder, or change the source in Settings."),
                Offer::settings};
        case FolderState::listed:
            return EmptyLibraryMessage{
                QStringLiteral("No songs in \u201C%1\u201D").arg(shown),
                QStringLiteral(
                    "Corvelle reads ChordPro files ending in .cho, .chopro, .chordpro, .crd, "
                    ".chord, .pro or .txt at the top of the folder. Choose another folder, or "
                    "start with a few sample songs."),
                Offer::samples};
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum.
    return std::nullopt;
}

QString sourceHint() {
    return QStringLiteral("--- a source is a named folder of ChordPro song files ---");
}

QString folderSourceName(const QString& folder) {
    // cleanPath drops a trailing slash, which would otherwise leave fileName() empty:
    // /music/Songs/ gives Songs. The root has no last part even then, so its whole path becomes
    // the name.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(QDir::cleanPath(folder)) : name;
}
