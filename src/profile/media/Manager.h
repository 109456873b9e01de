#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/media/InputStream.h"
#include "profile/media/Player.h"

namespace media {

class Manager {
public:
    static constexpr const char* MIDI_DEVICE_LOCATOR = "device://midi";
    static constexpr const char* TONE_DEVICE_LOCATOR = "device://tone";

    // Never null: an MPEG player for "audio/mpeg", a MIDI player for any
    // other type. The stream is not closed; an MPEG player keeps reading it.
    static std::shared_ptr<Player> createPlayer(std::shared_ptr<InputStream> stream, const std::string& type);
    static std::shared_ptr<Player> createPlayer(const std::string& locator);
    static std::optional<std::vector<std::string>> getSupportedContentTypes(const std::string& protocol);
    static std::optional<std::vector<std::string>> getSupportedProtocols(const std::string& contentType);
    static void playTone(int note, int duration, int volume);
};

}  // namespace media
