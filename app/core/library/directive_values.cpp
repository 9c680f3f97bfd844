// The values of a song's directives, read the way people write them; kept apart from the scan
// that finds them.

#include "library/library.h"
#include "util/saturating.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace library_text {

namespace {

// toInt, saying whether the text parsed at all: a 0 that was written is not a 0 that failed.
std::optional<qint64> parsedInt(QStringView text) {
    const QStringView s = trimmedView(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    if (s.size() - i > 2 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        // Hexadecimal spells out all 64 bits, so the top bit may be set and wraps to negative.
        quint64 value = 0;
        for (i += 2; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            int digit;
            if (c >= u'0' && c <= u'9') {
                digit = c - u'0';
            } else if (c >= u'a' && c <= u'f') {
                digit = c - u'a' + 10;
            } else if (c >= u'A' && c <= u'F') {
                digit = c - u'A' + 10;
            } else {
                return std::nullopt;
            }
            if (value > (std::numeric_limits<quint64>::max() >> 4)) return std::nullopt;
            value = value * 16 + quint64(digit);
        }
        return qint64(negative ? 0 - value : value);
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const quint64 digit = c - u'0';
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return qint64(negative ? 0 - value : value);
}

// "96.5": a plain decimal number, rounded half up; nothing else.
std::optional<qint64> roundedDecimal(QStringView text) {
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    const auto digitsOnly = [](QStringView digits) {
        return std::all_of(digits.begin(), digits.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.isEmpty() || !digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;
    if (point >= 0 && fraction.isEmpty()) return std::nullopt;
    const std::optional<qint64> value = parsedInt(whole);
    if (!value) return std::nullopt;
    const bool up = !fraction.isEmpty() && fraction.front() >= u'5';
    return up ? saturating::add(*value, 1) : *value;
}

}  // namespace

qint64 toInt(const QString& text) {
    return parsedInt(text).value_or(0);
}

qint64 tempoValue(const QString& text) {
    if (const std::optional<qint64> value = parsedInt(text)) return *value;
    // Forms people write that the integer rule reads as nothing: "180 bpm", "96.5".
    QStringView rest = trimmedView(text);
    if (rest.endsWith(u"bpm", Qt::CaseInsensitive)) rest = trimmedView(rest.chopped(3));
    if (const std::optional<qint64> value = roundedDecimal(rest)) return *value;
    return 0;
}

qint64 durationValue(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) return toInt(text);
    const qint64 minutes = saturating::multiply(toInt(text.left(colon)), 60);
    // "1:02:03" is hours, minutes and seconds. The minutes-and-seconds rule reads the part after
    // the first colon as no number at all, so such a value only ever gave its first part.
    const qsizetype second = text.indexOf(u':', colon + 1);
    if (second >= 0) {
        const std::optional<qint64> m =
            parsedInt(QStringView(text).sliced(colon + 1, second - colon - 1));
        const std::optional<qint64> s = parsedInt(QStringView(text).sliced(second + 1));
        if (m && s) {
            return saturating::add(saturating::multiply(minutes, 60),
                                   saturating::add(saturating::multiply(*m, 60), *s));
        }
    }
    return saturating::add(minutes, toInt(text.mid(colon + 1)));
}

}  // namespace library_text
