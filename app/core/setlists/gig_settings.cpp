/*
 * Writes the settings an entry has for one gig as comment lines, reads them back, and keeps only
 * those that fit the kind of entry. On reading, readFileLine collects lines one by one into a
 * GigSettings, which withSettings then fits and attaches to a new record; fileLines goes the other
 * way. Both directions use the same prefixes, so changing one changes what is written and what is
 * recognised together. The item passed in is never altered.
 */
#include "setlists/gig_settings.h"

#include "util/durations.h"

namespace gig_settings {

namespace {

const QString kKey = QStringLiteral("/key ");
const QString kCapo = QStringLiteral("/capo ");
const QString kNote = QStringLiteral("/note ");
const QString kOptional = QStringLiteral("/optional");
const QString kBreak = QStringLiteral("/break ");

// The text after `prefix` (a word and a blank), trimmed; nullopt when the line is not of it. The
// word is matched without regard to case, as people type it by hand.
std::optional<QStringView> valueAfter(QStringView line, const QString& prefix) {
    // readFileLine passes trimmed lines, so a lone "/key" is shorter than "/key " and stops here.
    if (line.size() < prefix.size()) return std::nullopt;
    const QStringView word = prefix.trimmed();
    if (!line.startsWith(word, Qt::CaseInsensitive)) return std::nullopt;
    const QStringView rest = line.sliced(word.size());
    // "/keys A" leaves "s A", which does not start with white space, so a longer word is not taken
    // for the setting. A tab after the word is accepted too.
    if (rest.isEmpty() || !rest.front().isSpace()) return std::nullopt;
    return rest.trimmed();
}

// Only what applies to the entry's kind.
GigSettings fitted(const SetlistItem& item, GigSettings settings) {
    // A bare line is a song whose file is away: its settings wait for the file to come back.
    if (item.isSong() || item.bareLine) {
        settings.breakLength = 0;
        settings.key = settings.key.trimmed();
        // Each setting is written as one line, so a line break left in the note would split it in
        // the file.
        settings.note = noteText(settings.note);
        // The same range, 1 to 24, that readFileLine accepts, so a capo that is kept can be read
        // back.
        if (settings.capo && (*settings.capo <= 0 || *settings.capo > 24)) settings.capo.reset();
    } else {
        const qint64 length = item.isDivider ? qMax<qint64>(0, settings.breakLength) : 0;
        // Starting again from the defaults drops key, capo, note and the optional mark at once. An
        // instruction gets length 0 as well and so ends up with empty settings.
        settings = GigSettings();
        settings.breakLength = length;
    }
    return settings;
}

}  // namespace

const GigSettings& of(const SetlistItem& item) {
    // Static, so the reference returned for an entry without settings stays valid after the call.
    static const GigSettings none;
    return item.gig ? *item.gig : none;
}

SetlistItemPtr withSettings(const SetlistItem& item, GigSettings settings) {
    auto copy = std::make_shared<SetlistItem>(item);
    settings = fitted(item, std::move(settings));
    // Empty settings are stored as a null pointer, which fileLines and of() both take as "none".
    copy->gig =
        settings.isEmpty() ? nullptr : std::make_shared<const GigSettings>(std::move(settings));
    return copy;
}

QStringList fileLines(const SetlistItem& item) {
    QStringList lines;
    if (!item.gig) return lines;
    const GigSettings& s = *item.gig;
    if (!s.key.isEmpty()) lines.append(kKey + s.key);
    if (s.capo) lines.append(kCapo + QString::number(*s.capo));
    if (!s.note.isEmpty()) lines.append(kNote + s.note);
    if (s.optional) lines.append(kOptional);
    if (s.breakLength > 0) lines.append(kBreak + breakText(s.breakLength));
    return lines;
}

// `settings` changes only when the result is true. When a setting is given twice, the later line
// wins.
bool readFileLine(QStringView line, const SetlistItem& item, GigSettings& settings) {
    line = line.trimmed();
    if (item.isDivider) {
        const auto value = valueAfter(line, kBreak);
        if (!value) return false;
        const auto length = parseBreak(*value);
        if (!length) return false;
        settings.breakLength = *length;
        return true;
    }
    if (!item.isSong() && !item.bareLine) return false;
    if (const auto value = valueAfter(line, kKey); value && !value->isEmpty()) {
        settings.key = value->toString();
        return true;
    }
    if (const auto value = valueAfter(line, kCapo)) {
        bool ok = false;
        const int capo = value->toInt(&ok);
        if (!ok || capo <= 0 || capo > 24) return false;
        settings.capo = capo;
        return true;
    }
    if (const auto value = valueAfter(line, kNote); value && !value->isEmpty()) {
        settings.note = value->toString();
        return true;
    }
    // The whole line has to match, as this setting takes no value: "/optional yes" is refused.
    if (line.compare(kOptional, Qt::CaseInsensitive) == 0) {
        settings.optional = true;
        return true;
    }
    return false;
}

QString shownKey(const SetlistItem& item) {
    const QString& tonight = of(item).key;
    if (tonight.isEmpty() || tonight == item.key) return item.key;
    if (item.key.isEmpty()) return QStringLiteral("→") + tonight;
    return item.key + QStringLiteral("→") + tonight;
}

QString breakText(qint64 seconds) {
    return durations::text(seconds);
}

// Adds up the parts from the left, times 60 at each step: "1:05:00" goes 1, 65, 3900 seconds. The
// first part may exceed 59, so "90:00" gives 5400.
std::optional<qint64> parseBreak(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QList<QStringView> parts = text.split(u':');
    if (parts.size() > 3) return std::nullopt;
    qint64 total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 value = parts[i].toLongLong(&ok);
        if (!ok || value < 0 || parts[i].isEmpty()) return std::nullopt;
        // Every part after the first is a two-digit count of minutes or seconds.
        if (i > 0 && (value >= 60 || parts[i].size() != 2)) return std::nullopt;
        // Bounding each part before the multiplication keeps the total far from overflowing.
        if (value > 24 * 3600) return std::nullopt;
        total = total * 60 + value;
    }
    // A bare number is minutes, as in "/break 20".
    if (parts.size() == 1) total *= 60;
    // Exactly one day still passes: "24:00:00" and "1440" both give 86400, while "1441" is
    // refused.
    if (total > 24 * 3600) return std::nullopt;
    return total;
}

QString noteText(const QString& typed) {
    QString note = typed;
    note.replace(u'\r', u' ');
    note.replace(u'\n', u' ');
    return note.trimmed();
}

}  // namespace gig_settings
