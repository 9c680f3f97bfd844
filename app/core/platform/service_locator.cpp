/*
 * Holds the process's one registry and fills it with the factories for Session and Workspace.
 * setupServices creates neither: the first request for Workspace runs its factory, which requests
 * Session and so creates that first if need be.
 */
#include "platform/service_locator.h"

#include "session/session.h"
#include "workspace/workspace.h"

ServiceLocator& ServiceLocator::instance() {
    static ServiceLocator locator;
    return locator;
}

void ServiceLocator::reset() {
    // The workspace holds a reference to the data manager, so it has to go first.
    auto home = entries_.find(std::type_index(typeid(Workspace)));
    if (home != entries_.end()) home->second.instance.reset();
    entries_.clear();
}

void setupServices(const PlatformServices& platform) {
    ServiceLocator& locator = ServiceLocator::instance();
    // Captures the struct by copy because the factory runs after setupServices has returned; the
    // objects its pointers name must still exist then.
    locator.registerLazySingleton<Workspace>([platform]() {
        return std::make_unique<Workspace>(ServiceLocator::instance().get<Session>(),
                                           *platform.urlLauncher);
    });
    locator.registerLazySingleton<Session>(
        [platform]() { return std::make_unique<Session>(platform); });
}
