// Another run of Corvelle, as far as the tests need one: the start that meets a running Corvelle
// (the hand-over of its arguments) and the run that keeps a source's working setlist. It tells
// what happened on its standard output, one line at a time, and runs until it is killed.
//
//   corvelle-second-run instance NAME [ARGUMENT...]
//   corvelle-second-run keep FOLDER SOURCE

#include "setlists/kept_setlist.h"
#include "startup/single_instance.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void tell(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == u"instance") {
        SingleInstance instance(arguments[2]);
        QObject::connect(&instance, &SingleInstance::argumentsReceived,
                         [](const QStringList& handed) {
                             tell(QStringLiteral("received ") + handed.join(u'|'));
                         });
        switch (instance.start(arguments.mid(3), 5000)) {
            case SingleInstance::Role::handedOver:
                tell(QStringLiteral("handed over"));
                return 0;
            case SingleInstance::Role::alone:
                tell(QStringLiteral("alone"));
                return 1;
            case SingleInstance::Role::primary:
                tell(QStringLiteral("primary"));
                return app.exec();
        }
    }
    if (arguments.size() == 4 && arguments[1] == u"keep") {
        KeptSetlistStore store(arguments[2]);
        const KeptSetlistStore::Restored kept = store.restore(arguments[3], {});
        tell(kept.keptElsewhere ? QStringLiteral("kept elsewhere") : QStringLiteral("keeping"));
        return app.exec();
    }
    tell(QStringLiteral("usage: instance NAME [ARGUMENT...] | keep FOLDER SOURCE"));
    return 2;
}
