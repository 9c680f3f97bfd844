/*
 * Replaces the platform with objects that keep their state in memory, log what is asked of them
 * and give the answers a test has set. Alongside them, temporary folders hold real files for the
 * code under test, and describe() turns library entries into comparable text. The last part makes
 * paths fail on purpose: UnreadablePath tries permissions first, checks with a real read, falls
 * back to links on Linux, and remembers in how_ which change restore() must undo.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

std::optional<QVariant> MemoryPreferenceStore::value(const QString& key) const {
    auto it = values.find(key);
    // nullopt means the key was never written, which differs from a stored but invalid QVariant.
    if (it == values.end()) return std::nullopt;
    return *it;
}

void MemoryPreferenceStore::setValue(const QString& key, const QVariant& value) {
    values.insert(key, value);
    // Repeated writes of a key are all logged here, while values keeps the last one.
    writeOrder << key;
}

void FakeWindowService::setPosition(const QPointF& p) {
    calls << QStringLiteral("setPosition");
    currentPosition = p;
}

void FakeWindowService::setSize(const QSizeF& s) {
    calls << QStringLiteral("setSize");
    currentSize = s;
}

void FakeWindowService::setMinimumSize(const QSizeF& s) {
    calls << QStringLiteral("setMinimumSize");
    // Merely stored: currentSize is not raised to meet it.
    minimumSize = s;
}

void FakeWindowService::waitUntilReadyToShow(std::function<void()> ready) {
    calls << QStringLiteral("waitUntilReadyToShow");
    // Runs before this call returns, so a callback that calls show() leaves
    // "waitUntilReadyToShow", "show" in calls, in that order.
    if (ready) ready();
}

void FakeWindowService::show() {
    calls << QStringLiteral("show");
    visible = true;
}

void FakeWindowService::setPreventClose(bool prevent) {
    calls << QStringLiteral("setPreventClose");
    preventClose = prevent;
}

void FakeWindowService::setCloseRequestHandler(std::function<void()> handler) {
    closeHandler = std::move(handler);
}

void FakeWindowService::close() {
    calls << QStringLiteral("close");
    closed = true;
    visible = false;
}

void FakeWindowService::requestClose() {
    // With preventClose set the window stays open unless the handler calls close() itself; with no
    // handler the request has no effect. close() does not look at preventClose.
    if (preventClose) {
        if (closeHandler) closeHandler();
    } else {
        close();
    }
}

bool FakeUrlLauncher::canLaunch(const QUrl&) const {
    return launchable;
}

bool FakeUrlLauncher::launch(const QUrl& url) {
    // Recorded even when launchable is false, so a test can see the failed attempt.
    launched << url;
    return launchable;
}

std::optional<QString> FakeFolderChooser::chooseFolder(const QString& startFolder) {
    startFolders << startFolder;
    return answer;
}

FakeKnownFolders::FakeKnownFolders() : samples(QStringLiteral(CORVELLE_SOURCE_EXAMPLES)) {
    documents = dir_.filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    // Unlike Documents, these two folders are named but not created; code that writes there has to
    // make them.
    appData = dir_.filePath(QStringLiteral("Data"));
    cache = dir_.filePath(QStringLiteral("Cache"));
}

PlatformServices FakePlatform::services() {
    // These are pointers into this object, so it must stay alive and in place while the services
    // are used.
    return PlatformServices{&preferences, &appInfo,       &window,
                            &urlLauncher, &folderChooser, &folders};
}

QString describe(const SetlistItemPtr& item) {
    // The divider flag is tested first, so an entry with both flags set reads "D:".
    if (item->isDivider) return QStringLiteral("D:") + item->title + u'|' + item->comment;
    if (item->isInstruction) return QStringLiteral("I:") + item->title + u'|' + item->comment;
    return QStringLiteral("S:") + item->fileName;
}

QStringList describe(const QList<SetlistItemPtr>& items) {
    QStringList out;
    for (const SetlistItemPtr& item : items) out << describe(item);
    return out;
}

TempFolder::TempFolder() {
    QVERIFY2(dir_.isValid(), "cannot create a temporary folder");
}

QString TempFolder::path() const {
    return dir_.path();
}

QString TempFolder::filePath(const QString& relative) const {
    return dir_.filePath(relative);
}

void TempFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = filePath(relative);
    // For "Setlists/Gig.txt" this creates Setlists first, since opening a file does not create its
    // folder.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(full));
    file.write(bytes);
}

QByteArray TempFolder::read(const QString& relative) const {
    QFile file(filePath(relative));
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

namespace {

// Reads the way the loader does: unbuffered, from the start; a folder the loader only lists when
// it is readable.
bool readFails(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return !info.isReadable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return true;
    char buffer[4096];
    // An empty file returns 0 and counts as readable; a negative result is an error.
    return file.read(buffer, sizeof buffer) < 0;
}

}  // namespace

// The permissions are read in the initializer list, before the body takes them away, so restore()
// has the original set.
UnreadablePath::UnreadablePath(const QString& path)
    : path_(path), permissions_(QFile::permissions(path)) {
    QFile::setPermissions(path_, QFileDevice::Permissions());
    if (readFails(path_)) {
        how_ = How::Permissions;
        return;
    }
    // Removing permissions did not stop the read, so they are put back before the file is read or
    // the folder moved below.
    QFile::setPermissions(path_, permissions_);
#ifdef Q_OS_LINUX
    const QFileInfo info(path_);
    if (info.isDir()) {
        // Beside the link rather than elsewhere: a rename cannot cross file systems.
        aside_ = info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".aside"));
        // On a failed rename nothing has changed and how_ is still None, so blocked() is false and
        // restore() does nothing.
        if (!QDir().rename(path_, aside_)) return;
        // Set before linking, so that restore() knows how to bring the folder back if the link
        // fails or turns out to be readable.
        how_ = How::FolderLink;
        // The first process is the one most likely to be out of this process's reach.
        if (!linkInPlace(QStringLiteral("/proc/1/fdinfo"))) restore();
    } else {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) return;
        // The content has to be in memory before the file is removed, as no other copy is kept.
        bytes_ = file.readAll();
        file.close();
        if (!QFile::remove(path_)) return;
        how_ = How::FileLink;
        // Offset 0 is never mapped, so a read there fails with an I/O error whoever asks.
        if (!linkInPlace(QStringLiteral("/proc/self/mem"))) restore();
    }
#endif
}

UnreadablePath::~UnreadablePath() {
    restore();
}

bool UnreadablePath::linkInPlace(const QString& target) {
    // A link cannot be created over an existing name, so the caller clears path_ first. Creating
    // it is not enough: the read must also fail.
    return QFile::link(target, path_) && readFails(path_);
}

void UnreadablePath::restore() {
    switch (how_) {
        case How::None:
            break;
        case How::Permissions:
            QFile::setPermissions(path_, permissions_);
            break;
        case How::FileLink: {
            // This removes the link, not its target. Without it, the open below would follow the
            // link and write to the target.
            QFile::remove(path_);
            QFile file(path_);
            if (file.open(QIODevice::WriteOnly)) file.write(bytes_);
            file.close();
            // The file was created anew with default permissions, so the saved ones are applied
            // again.
            QFile::setPermissions(path_, permissions_);
            break;
        }
        case How::FolderLink:
            // The link occupies the folder's name, so it goes before the rename back.
            QFile::remove(path_);
            QDir().rename(aside_, path_);
            break;
    }
    // Makes a second call harmless: after an explicit restore() the destructor leaves the path
    // alone.
    how_ = How::None;
}

bool placeSpecialFile(const QString& path, const QString& kind) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // execute() returns a negative value when mkfifo is missing or crashes, so comparing with 0
    // covers those cases as well as a failing exit code.
    if (kind == u"pipe") return QProcess::execute(QStringLiteral("mkfifo"), {path}) == 0;
    const QString device = QStringLiteral("/dev/zero");
    // Any kind other than "pipe" ends up here. The link also fails, giving false, when something
    // already exists at path.
    return QFileInfo::exists(device) && QFile::link(device, path);
}
