/*
 * Turns a path into a parsed song or a message to show: the first check that fails fills the
 * problem and returns with the song still empty, so the parser runs only once bytes are in hand.
 */
#include "library/chart_file.h"

#include <QFile>
#include <QFileInfo>

namespace chart_file {

ReadChart read(const QString& path, const chart::ParseOptions& options) {
    ReadChart result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.problem =
            QStringLiteral("The file \u201C%1\u201D is no longer there.").arg(info.fileName());
        return result;
    }
    if (info.isDir()) {
        result.problem =
            QStringLiteral("\u201C%1\u201D is a folder, not a song file.").arg(info.fileName());
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("The file \u201C%1\u201D could not be read: %2")
                             .arg(info.fileName(), file.errorString());
        return result;
    }
    // The one byte past the limit tells a longer file from one that just fits: 262144 bytes are
    // not cut, 262145 are.
    const QByteArray bytes = file.read(kLargestChartRead + 1);
    // An empty file also gives no bytes, so only the error state marks a failure.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        result.problem = QStringLiteral("The file \u201C%1\u201D could not be read: %2")
                             .arg(info.fileName(), file.errorString());
        return result;
    }
    result.cut = bytes.size() > kLargestChartRead;
    result.song = chart::parseUtf8(
        QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), kLargestChartRead)), options);
    return result;
}

}  // namespace chart_file
