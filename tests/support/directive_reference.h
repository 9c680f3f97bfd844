#pragma once

// The regular expressions the classic directives were first read with. The directive scan must
// give exactly their results; the tests and the fuzz target compare the two on many lines.

#include "library/directives.h"
#include "library/library.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace directive_reference {

// Everything a scan found, as one text: two scans of the same song compare equal.
inline QString describeFields(const directives::SongFields& fields) {
    const SetlistItem& s = fields.song;
    return QStringList{s.title,
                       s.artist,
                       QString::number(s.duration),
                       s.color,
                       QString::number(s.tempo),
                       QString::number(s.energy),
                       s.key,
                       fields.books.join(u'|')}
        .join(u'\u0001');
}

inline QString fieldName(directives::Field field) {
    using directives::Field;
    switch (field) {
        case Field::Title:
            return QStringLiteral("title");
        case Field::Artist:
            return QStringLiteral("artist");
        case Field::Duration:
            return QStringLiteral("duration");
        case Field::Color:
            return QStringLiteral("color");
        case Field::Tempo:
            return QStringLiteral("tempo");
        case Field::Energy:
            return QStringLiteral("energy");
        case Field::Book:
            return QStringLiteral("book");
        case Field::Key:
            return QStringLiteral("key");
    }
    return {};
}

// What the scanner makes of one raw line: "field=value", or "" for no directive.
inline QString parsed(QStringView rawLine) {
    const std::optional<directives::Directive> d =
        directives::parseLine(library_text::trimmedView(rawLine));
    return d ? fieldName(d->field) + u'=' + d->value.toString() : QString();
}

struct Pattern {
    directives::Field field;
    QRegularExpression regex;
};

inline std::vector<Pattern> patterns() {
    using directives::Field;
    const QString space = QStringLiteral("[\\s\\x{85}\\x{FEFF}]");
    const auto make = [&](Field field, const char* keys) {
        QRegularExpression regex(
            QStringLiteral("^\\{(?:%1):%2*(.+?)%2*\\}$").arg(QLatin1String(keys), space),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        regex.optimize();
        return Pattern{field, regex};
    };
    return {make(Field::Title, "title|t"),     make(Field::Artist, "artist|subtitle|st"),
            make(Field::Duration, "duration"), make(Field::Color, "color"),
            make(Field::Tempo, "tempo"),       make(Field::Energy, "energy"),
            make(Field::Book, "book")};
}

// What the patterns make of one raw line, in the same form as parsed().
inline QString referenceParsed(const std::vector<Pattern>& patterns, QStringView rawLine) {
    const QStringView line = library_text::trimmedView(rawLine);
    for (const Pattern& p : patterns) {
        const QRegularExpressionMatch m = p.regex.match(line);
        if (m.hasMatch()) return fieldName(p.field) + u'=' + m.captured(1);
    }
    return {};
}

// The forms the patterns never covered: {key: X} and {meta: NAME X}. For such a line only
// "the patterns took nothing" can be compared.
inline bool isNewerForm(QStringView rawLine, const QString& parsedResult) {
    return parsedResult.startsWith(u"key=") ||
           library_text::trimmedView(rawLine).startsWith(u"{meta:", Qt::CaseInsensitive);
}

}  // namespace directive_reference
