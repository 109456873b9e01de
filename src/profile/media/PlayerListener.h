#pragma once

#include <memory>
#include <string>

namespace media {

class Player;

// No player ever calls it.
class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    virtual void playerUpdate(Player* player, const std::string& event, const void* eventData) = 0;
};

}  // namespace media
