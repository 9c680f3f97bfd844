#include "startup/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

// The answer a running Corvelle sends once it has the arguments.
constexpr char kTaken = 'k';

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::nameForUser() {
    // The home folder tells users apart on every system, and never holds a path separator once
    // hashed.
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("corvelle-") +
           QString::fromLatin1(
               QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::Role SingleInstance::start(const QStringList& arguments, int timeoutMs) {
    // Two starts at the same moment would both find nobody and both listen: the second would
    // remove the first one's socket as stale. Only one at a time looks and claims.
    QLockFile claiming(QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".claim")));
    claiming.setStaleLockTime(0);
    claiming.tryLock(timeoutMs);

    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(int(deadline.remainingTime()))) {
        return handOver(socket, arguments, deadline) ? Role::handedOver : Role::alone;
    }
    // Nobody answers: whatever socket is there was left by a run that crashed.
    QLocalServer::removeServer(name_);
    return listen() ? Role::primary : Role::alone;
}

bool SingleInstance::handOver(QLocalSocket& socket, const QStringList& arguments,
                              const QDeadlineTimer& deadline) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

void SingleInstance::stop() {
    delete server_;
    server_ = nullptr;
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    // Only this user's later starts may hand over what they were asked to open.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            // Not all of it has come yet.
            if (!in.commitTransaction()) return;
            socket->putChar(kTaken);
            socket->flush();
            Q_EMIT argumentsReceived(arguments);
        });
    }
}
