#pragma once

// Moving through the working setlist on stage, page by page, with hands or a foot pedal: songs
// have as many pages as their chart needs at the size it is shown; dividers and instructions are
// one short page each. And the screen the stage view goes to.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace stage {

// Where the performer is: an entry of the setlist and a page of it.
struct Place {
    int entry = -1;  // -1: the setlist is empty
    int page = 0;
    bool operator==(const Place&) const = default;
};

class StageRun {
public:
    // How many pages an entry has; asked only when a move needs it, since a chart is laid out
    // for that. Answers below one count as one.
    using PageCount = std::function<int(int entry)>;

    // `songs`: for each entry of the setlist, whether it is a song (songs have numbers).
    StageRun(QList<bool> songs, PageCount pageCount);

    Place place() const { return place_; }
    int entryCount() const { return int(songs_.size()); }
    int pageCount(int entry) const;
    // The song number of an entry (1 for the first song), or 0 for a divider or instruction.
    int songNumber(int entry) const;
    // The entry after the current one, or -1 at the end.
    int nextEntry() const;

    // Each returns whether the place changed.
    bool next();                  // the next page, then the next entry's first page
    bool previous();              // the previous page, then the previous entry's last page
    bool first();                 // the first song (or the first entry when there is no song)
    bool last();                  // the last song
    bool jumpToSong(int number);  // song number `number`; false when there is none
    bool goTo(int entry);         // an entry's first page

private:
    bool moveTo(Place place);
    int entryOfSong(int number) const;

    QList<bool> songs_;
    PageCount pageCount_;
    Place place_;
};

// The screen the stage view opens on: the one remembered when it is still there, else a screen
// other than the window's (the second screen of a two-screen stand), else the window's own.
int chosenScreen(const QStringList& screens, const QString& remembered, int windowScreen);

}  // namespace stage
