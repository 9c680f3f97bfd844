#pragma once

// The process's resident memory, for the benchmarks that print what a load costs and keeps.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// The peak resident memory so far, in MB; 0 where the system does not tell.
inline double peakRssMb() {
#ifdef Q_OS_UNIX
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_DARWIN
    return double(usage.ru_maxrss) / (1024 * 1024);  // bytes
#else
    return double(usage.ru_maxrss) / 1024;  // kilobytes
#endif
#else
    return 0;
#endif
}

// The resident memory now, where the system tells it cheaply (Linux); 0 elsewhere.
inline double currentRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    }
    return 0;
}
