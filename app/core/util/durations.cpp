/*
 * Splits seconds into hours, minutes and seconds by taking off each larger unit in turn; the
 * leading figure is left unpadded, so 45 reads 0:45, and 75 with hours asked for reads 0:01:15.
 */
#include "util/durations.h"

namespace durations {

namespace {

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString text(qint64 seconds, bool withHours) {
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds - hours * 3600;
    const qint64 minutes = rest / 60;
    const qint64 secs = rest - minutes * 60;
    if (hours != 0 || withHours) {
        return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
               twoDigits(secs);
    }
    return QString::number(minutes) + QLatin1Char(':') + twoDigits(secs);
}

}  // namespace durations
