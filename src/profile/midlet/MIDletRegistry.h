#pragma once

#include <functional>
#include <memory>
#include <string>

namespace midlet {

class MIDlet;

// Application classes by name: the host's way of loading the MIDlet class
// named on start-up. A name with no entry is ClassNotFoundException.
class MIDletRegistry {
public:
    using Factory = std::function<std::shared_ptr<MIDlet>()>;

    static void add(const std::string& className, Factory factory);
    static bool contains(const std::string& className);
    // Constructs the class; ClassNotFoundException when no class has that
    // name, ClassCastException when its factory makes no object; whatever
    // the constructor raises passes through.
    static std::shared_ptr<MIDlet> create(const std::string& className);
    static void clearForTests();
};

// Registers a MIDlet class under a name: MIDletRegistry::add with a factory
// that default-constructs T.
template <class T>
void registerMIDlet(const std::string& className) {
    MIDletRegistry::add(className, [] { return std::shared_ptr<MIDlet>(std::make_shared<T>()); });
}

}  // namespace midlet
