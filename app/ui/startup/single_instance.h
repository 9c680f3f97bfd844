#pragma once

// One Corvelle per user. The first run listens on a local socket named for the user; a later
// start hands its arguments to that run, which opens what they name and comes to the front, and
// ends. A socket left behind by a run that crashed is cleaned up by the next start.

#include <QObject>
#include <QString>
#include <QStringList>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's name: the same for every run of one user, another for each user.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        primary,     // this run is the one: it listens for later starts
        handedOver,  // a running Corvelle took the arguments; this run should end
        alone,       // a running Corvelle did not answer in time: this run goes on by itself
    };
    Role start(const QStringList& arguments, int timeoutMs = 3000);

    // No later start is taken any more; the socket is gone, so the next start needs no clean-up.
    void stop();

    // The name for the user running this process.
    static QString nameForUser();

Q_SIGNALS:
    // A later start handed these over (in the form start() was given them).
    void argumentsReceived(const QStringList& arguments);

private:
    bool handOver(QLocalSocket& socket, const QStringList& arguments,
                  const QDeadlineTimer& deadline);
    bool listen();
    void onConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
};
