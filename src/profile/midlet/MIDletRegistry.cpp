/*
 * Maps class names to factories under one mutex, so that an application object can be made from
 * its name.
 */
#include "profile/midlet/MIDletRegistry.h"

#include <map>
#include <mutex>

#include "lang/Lang.h"
#include "profile/midlet/MIDlet.h"

namespace midlet {
namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, MIDletRegistry::Factory>& registry() {
    // Allocated on first use and never destroyed, so it works during static initialization and at
    // exit alike.
    static auto* r = new std::map<std::string, MIDletRegistry::Factory>();
    return *r;
}

}  // namespace

void MIDletRegistry::add(const std::string& className, Factory factory) {
    std::lock_guard lock(registryMutex());
    // A second registration under the same name replaces the first.
    registry()[className] = std::move(factory);
}

bool MIDletRegistry::contains(const std::string& className) {
    std::lock_guard lock(registryMutex());
    return registry().count(className) != 0;
}

std::shared_ptr<MIDlet> MIDletRegistry::create(const std::string& className) {
    Factory factory;
    {
        std::lock_guard lock(registryMutex());
        auto it = registry().find(className);
        if (it == registry().end()) throw lang::ClassNotFoundException(className);
        factory = it->second;
    }
    // Runs on a copy of the factory with the lock released, so a constructor may itself use the
    // registry.
    auto instance = factory();
    if (!instance) throw lang::ClassCastException(className + " is not a MIDlet");
    return instance;
}

void MIDletRegistry::clearForTests() {
    std::lock_guard lock(registryMutex());
    registry().clear();
}

}  // namespace midlet
