#include "platform/service_locator.h"

#include "workspace/workspace.h"
#include "session/session.h"

ServiceLocator& ServiceLocator::instance() {
    static ServiceLocator locator;
    return locator;
}

void ServiceLocator::reset() {
    // The workspace holds a reference to the data manager, so it has to go first.
    auto home = entries_.find(std::type_index(typeid(HomePageManager)));
    if (home != entries_.end()) home->second.instance.reset();
    entries_.clear();
}

void setupServices(const PlatformServices& platform) {
    ServiceLocator& locator = ServiceLocator::instance();
    locator.registerLazySingleton<HomePageManager>([platform]() {
        return std::make_unique<HomePageManager>(
            ServiceLocator::instance().get<GlobalDataManager>(), *platform.urlLauncher);
    });
    locator.registerLazySingleton<GlobalDataManager>(
        [platform]() { return std::make_unique<GlobalDataManager>(platform); });
}
