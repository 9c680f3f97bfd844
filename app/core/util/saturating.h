#pragma once

// Arithmetic on durations read from song files, which may hold any number at all: results stop
// at the ends of the range instead of wrapping round (a running time never turns negative
// because one song claims to last for ever).

#include <QtNumeric>

#include <limits>

namespace saturating {

inline qint64 add(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

inline qint64 multiply(qint64 a, qint64 b) {
    qint64 product = 0;
    if (!qMulOverflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                              : std::numeric_limits<qint64>::max();
}

}  // namespace saturating
