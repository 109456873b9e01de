// com.siemens.mp.media: links, plays nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Lang.h"

namespace media {
class InputStream;
}

namespace vendor::siemens::media {

class PlayerListener;

// Only an interface: no class here implements it, and Manager hands out none.
class Player {
public:
    virtual ~Player() = default;
    virtual void addPlayerListener(PlayerListener* listener) = 0;
    virtual void close() = 0;
    virtual void deallocate() = 0;
    virtual std::optional<std::string> getContentType() = 0;
    virtual int64_t getDuration() = 0;
    virtual int64_t getMediaTime() = 0;
    virtual int getState() = 0;
    virtual void prefetch() = 0;
    virtual void realize() = 0;
    virtual void removePlayerListener(PlayerListener* listener) = 0;
    virtual void setLoopCount(int count) = 0;
    virtual int64_t setMediaTime(int64_t now) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    // eventData carries no type, so a receiver has to know from the event what it may cast it to.
    virtual void playerUpdate(Player* player, const std::string& event, void* eventData) = 0;
};

// The message is not kept; nothing raises it.
class MediaException : public lang::Exception {
public:
    MediaException() = default;
    explicit MediaException(const std::string&) {}
};

class Manager {
public:
    // Passing either locator to createPlayer() gives null like any other string.
    static constexpr const char* MIDI_DEVICE_LOCATOR = "device://midi";
    static constexpr const char* TONE_DEVICE_LOCATOR = "device://tone";

    // The leading :: is needed: inside this namespace plain media:: would name
    // vendor::siemens::media, which has no InputStream. The stream is not read, and failure shows
    // as null, not as a MediaException, so callers must test the pointer before calling realize()
    // or start().
    static std::shared_ptr<Player> createPlayer(const std::shared_ptr<::media::InputStream>&, const std::string&) {
        return nullptr;
    }
    static std::shared_ptr<Player> createPlayer(const std::string&) { return nullptr; }
    // Empty, never null.
    static std::vector<std::string> getSupportedContentTypes(const std::optional<std::string>&) { return {}; }
    // The argument is not looked at, so no value and a named content type both give the empty
    // list.
    static std::vector<std::string> getSupportedProtocols(const std::optional<std::string>&) { return {}; }
    static void playTone(int, int, int) {}
};

}  // namespace vendor::siemens::media
