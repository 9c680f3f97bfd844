/*
 * Looks for the installed help page in the data folder, then in a Resources folder beside the
 * program's own, and returns the first that is a file, or an empty string.
 */
#include "session/help_file.h"

#include <QDir>
#include <QFileInfo>

QString installedHelpFile(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString dataDir = QStringLiteral(CORVELLE_DATADIR);
    const QString page = QStringLiteral("/corvelle/help/help.html");
    // With a data folder of share and the program in /opt/app/bin, the first candidate cleans to
    // /opt/app/share/corvelle/help/help.html.
    const QString candidates[] = {
        QDir::isAbsolutePath(dataDir) ? dataDir + page
                                      : folder.filePath(QStringLiteral("../") + dataDir + page),
        folder.filePath(QStringLiteral("../Resources/help/help.html")),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    }
    return QString();
}
