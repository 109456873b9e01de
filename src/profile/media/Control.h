#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// A control of a player; VolumeControl is the only kind.
class Control {
public:
    virtual ~Control() = default;
};

class Controllable {
public:
    virtual ~Controllable() = default;
    // The control of that exact name, or null.
    virtual std::shared_ptr<Control> getControl(const std::string& name) = 0;
    // Null: represented as an empty optional.
    virtual std::optional<std::vector<std::shared_ptr<Control>>> getControls() = 0;
};

}  // namespace media
