#include "setlists/setlist_file.h"

#include "library/library_files.h"
#include "library/song_index.h"
#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"

#include <QByteArrayView>
#include <QFileInfo>
#include <QRegularExpression>

namespace setlist_file {

namespace {

using library_text::trimmedView;

// `buffer` is scratch space that callers reading many files keep between calls.
bool readText(const QString& path, QByteArray& buffer, QString* text, QString* error) {
    qsizetype size = 0;
    if (!library_files::readFile(path, buffer, &size, error)) return false;
    QByteArrayView view(buffer.constData(), size);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    *text = QString::fromUtf8(view);
    return true;
}

bool isDividerLine(const QString& line, QString* title) {
    static const QRegularExpression divider(QStringLiteral("^--- (.*) ---$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = divider.match(line);
    if (!m.hasMatch()) return false;
    *title = m.captured(1);
    return true;
}

// *bare is set when the line is not written as an instruction: the line itself is the title.
QString instructionTitle(const QString& line, bool* bare) {
    static const QRegularExpression instruction(QStringLiteral("^- (.*) -$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = instruction.match(line);
    *bare = !m.hasMatch();
    return m.hasMatch() ? m.captured(1) : line;
}

void appendCommentLines(QString& out, QStringView comment) {
    library_text::forEachLine(comment, [&out](QStringView line) {
        out += u'/';
        out += line;
        out += u'\n';
    });
}

void appendLines(QString& out, const QStringList& lines) {
    for (const QString& line : lines) {
        out += line;
        out += u'\n';
    }
}

// A bare line goes back to the file as it was read, so the song it named is found again once its
// file is back. Only text that reads back as the same bare line qualifies.
bool writesAsBareLine(const SetlistItem& item) {
    if (!item.bareLine || !item.isInstruction) return false;
    const QString& line = item.title;
    if (line.isEmpty() || line.front() == u'/' || line.front().isSpace() || line.back().isSpace() ||
        line.front().unicode() == 0xFEFF || line.back().unicode() == 0xFEFF) {
        return false;
    }
    if (line.contains(u'\n') || line.contains(u'\r')) return false;
    // Written as a divider or an instruction it would read back as one, not as a bare line.
    if (line.startsWith(u"- ") && line.endsWith(u" -")) return false;
    if (line.startsWith(u"--- ") && line.endsWith(u" ---")) return false;
    return true;
}

}  // namespace

bool isSetlistFile(QStringView fileName) {
    const qsizetype dot = library_text::extensionStart(fileName);
    return dot >= 0 && fileName.sliced(dot).compare(u".txt", Qt::CaseInsensitive) == 0;
}

QString setlistName(const QString& fileName) {
    return library_text::withoutExtension(fileName);
}

std::optional<QString> setlistNameOf(const QString& listedName) {
    const QString normal = library_text::nfc(listedName);
    if (!isSetlistFile(normal)) return std::nullopt;
    return setlistName(normal);
}

QString fileNameFor(const QString& setlistName) {
    return setlistName + QStringLiteral(".txt");
}

QStringList readLines(const QString& path, QString* error) {
    QStringList lines;
    QString text;
    QByteArray buffer;
    if (!readText(path, buffer, &text, error)) return lines;
    library_text::forEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

namespace {

std::optional<int> headerLineTime(QStringView line, QStringView word) {
    line = trimmedView(line);
    if (!line.startsWith(word, Qt::CaseInsensitive)) return std::nullopt;
    const QStringView rest = line.sliced(word.size());
    if (rest.isEmpty() || !rest.front().isSpace()) return std::nullopt;
    return clock_times::parseWrittenTime(trimmedView(rest));
}

}  // namespace

std::optional<int> startLineTime(QStringView line) {
    return headerLineTime(line, u"/start");
}

std::optional<int> endLineTime(QStringView line) {
    return headerLineTime(line, u"/end");
}

Content read(const QStringList& lines, SongIndex& index) {
    Content content;
    std::optional<int> start;
    std::optional<int> end;
    // Settings lines of the last entry: they follow a song directly, and any other entry after
    // its comment block and a blank line, where readers that know none of them pass over them.
    GigSettings gig;
    const auto settleGig = [&content, &gig] {
        if (gig.isEmpty()) return;
        content.items.last() = gig_settings::withSettings(*content.items.last(), gig);
        gig = GigSettings();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = trimmedView(lines[i]).toString();
        // Blank lines carry nothing; written files never hold them, and hand-edited ones
        // should not pull in a random song.
        if (line.isEmpty()) continue;
        if (line.front() == u'/') {
            if (content.items.isEmpty()) {
                if (!start) start = startLineTime(line);
                if (!end) end = endLineTime(line);
            } else {
                gig_settings::readFileLine(line, *content.items.last(), gig);
            }
            continue;
        }
        if (!content.items.isEmpty()) settleGig();
        if (SetlistItemPtr song = index.find(line)) {
            content.items.append(std::move(song));
            continue;
        }
        QString title;
        const bool divider = isDividerLine(line, &title);
        bool bare = false;
        if (!divider) title = instructionTitle(line, &bare);
        QString comment;
        while (i + 1 < lines.size()) {
            const QStringView next = trimmedView(lines[i + 1]);
            if (next.isEmpty() || next.front() != u'/') break;
            comment += trimmedView(next.sliced(1));
            comment += u'\n';
            ++i;
        }
        SetlistItemPtr entry = SetlistItem::nonSong(title, comment, divider);
        entry->bareLine = bare;
        content.items.append(std::move(entry));
    }
    if (!content.items.isEmpty()) settleGig();
    // A start line without an entry below it starts nothing.
    if (!content.items.isEmpty()) {
        content.startTime = start;
        content.endTime = end;
    }
    return content;
}

QString text(const Setlist& setlist, const QStringList& headerLines) {
    QString text;
    // A comment line that follows no entry: readers that know no start time pass over it.
    if (setlist.startTime) {
        text += QStringLiteral("/start ") + clock_times::fileForm(*setlist.startTime) + u'\n';
    }
    if (setlist.endTime) {
        text += QStringLiteral("/end ") + clock_times::fileForm(*setlist.endTime) + u'\n';
    }
    for (const QString& line : headerLines) {
        text += line;
        text += u'\n';
    }
    for (const SetlistItemPtr& item : setlist.items) {
        const QStringList gigLines = gig_settings::fileLines(*item);
        if (item->isSong()) {
            text += library_text::withoutExtension(item->fileName);
            text += u'\n';
            appendLines(text, gigLines);
            continue;
        }
        if (writesAsBareLine(*item)) {
            text += item->title;
            text += u'\n';
        } else if (item->isDivider) {
            text += QStringLiteral("--- ") + item->title + QStringLiteral(" ---\n");
        } else {
            text += QStringLiteral("- ") + item->title + QStringLiteral(" -\n");
        }
        appendCommentLines(text, item->comment);
        // A blank line ends the comment block: what follows is no part of the comment.
        if (!gigLines.isEmpty()) {
            text += u'\n';
            appendLines(text, gigLines);
        }
    }
    return text;
}

QStringList headerLinesToKeep(const QString& path) {
    QStringList kept;
    if (!QFileInfo(path).isFile()) return kept;
    for (const QString& line : readLines(path)) {
        const QStringView trimmed = trimmedView(line);
        if (trimmed.isEmpty()) continue;
        if (trimmed.front() != u'/') break;
        if (!startLineTime(trimmed) && !endLineTime(trimmed)) kept.append(line);
    }
    return kept;
}

}  // namespace setlist_file
