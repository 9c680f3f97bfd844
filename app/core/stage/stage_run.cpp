/*
 * Holds one place, an entry and a page, and turns each movement into a new place that goes through
 * moveTo, which reports whether anything changed. Page counts are asked for through a callback
 * when a step forward or back needs them. Song numbers are counted from the list of flags on
 * demand, so dividers take up entries but no numbers. The stage view's screen is chosen separately
 * from plain lists.
 */
#include "stage/stage_run.h"

#include <utility>

namespace stage {

StageRun::StageRun(QList<bool> songs, PageCount pageCount)
    : songs_(std::move(songs)), pageCount_(std::move(pageCount)) {
    if (!songs_.isEmpty()) place_ = {0, 0};
    first();
}

int StageRun::pageCount(int entry) const {
    if (entry < 0 || entry >= entryCount()) return 0;
    // Without a callback an entry has one page; the floor of one keeps the last-page index from
    // going below 0.
    return pageCount_ ? qMax(1, pageCount_(entry)) : 1;
}

int StageRun::songNumber(int entry) const {
    if (entry < 0 || entry >= entryCount() || !songs_[entry]) return 0;
    int number = 0;
    for (int i = 0; i <= entry; ++i) number += songs_[i] ? 1 : 0;
    return number;
}

int StageRun::nextEntry() const {
    const int next = place_.entry + 1;
    return next > 0 && next < entryCount() ? next : -1;
}

bool StageRun::next() {
    if (place_.entry < 0) return false;
    if (place_.page + 1 < pageCount(place_.entry)) return moveTo({place_.entry, place_.page + 1});
    if (place_.entry + 1 < entryCount()) return moveTo({place_.entry + 1, 0});
    return false;
}

bool StageRun::previous() {
    if (place_.entry < 0) return false;
    if (place_.page > 0) return moveTo({place_.entry, place_.page - 1});
    // Going back enters at the end: an entry of 3 pages opens on page 2, counted from 0.
    if (place_.entry > 0) return moveTo({place_.entry - 1, pageCount(place_.entry - 1) - 1});
    return false;
}

bool StageRun::first() {
    const int entry = entryOfSong(1);
    return goTo(entry >= 0 ? entry : 0);
}

bool StageRun::last() {
    int entry = -1;
    for (int i = entryCount() - 1; i >= 0 && entry < 0; --i) {
        if (songs_[i]) entry = i;
    }
    return goTo(entry >= 0 ? entry : entryCount() - 1);
}

bool StageRun::jumpToSong(int number) {
    const int entry = entryOfSong(number);
    return entry >= 0 && goTo(entry);
}

bool StageRun::goTo(int entry) {
    if (entry < 0 || entry >= entryCount()) return false;
    return moveTo({entry, 0});
}

bool StageRun::moveTo(Place place) {
    if (place == place_) return false;
    place_ = place;
    return true;
}

int StageRun::entryOfSong(int number) const {
    if (number < 1) return -1;
    int seen = 0;
    for (int i = 0; i < entryCount(); ++i) {
        // The count rises only for songs: with divider, song, song, number 2 gives entry 2.
        if (songs_[i] && ++seen == number) return i;
    }
    return -1;
}

int chosenScreen(const QStringList& screens, const QString& remembered, int windowScreen) {
    if (screens.isEmpty()) return -1;
    const int rememberedIndex = int(screens.indexOf(remembered));
    // An empty remembered name must not match a screen whose name is empty too.
    if (!remembered.isEmpty() && rememberedIndex >= 0) return rememberedIndex;
    const int own = windowScreen >= 0 && windowScreen < screens.size() ? windowScreen : 0;
    if (screens.size() == 1) return own;
    // The first screen that is not the window's: own 0 gives 1, own 2 gives 0.
    return own == 0 ? 1 : 0;
}

}  // namespace stage
