#pragma once

// Process-wide registry of lazily created services: the first request for a type creates its
// one instance, later requests return it.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class ServiceLocator {
public:
    static ServiceLocator& instance();

    template <class T>
    void registerLazySingleton(std::function<std::unique_ptr<T>()> factory) {
        Entry entry;
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        };
        entries_[std::type_index(typeid(T))] = std::move(entry);
    }

    template <class T>
    bool isRegistered() const {
        return entries_.count(std::type_index(typeid(T))) != 0;
    }

    // The instance of T; creates it on the first request. T must have been registered.
    template <class T>
    T& get() {
        Entry& entry = entries_.at(std::type_index(typeid(T)));
        if (!entry.instance) entry.instance = entry.factory();
        return *static_cast<T*>(entry.instance.get());
    }

    // Forgets every registration and instance (tests start each case from scratch).
    void reset();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> entries_;
};

// Registers Workspace, then Session, built on the given platform services.
void setupServices(const PlatformServices& platform);
