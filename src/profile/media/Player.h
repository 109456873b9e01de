/*
 * Defines the player interface, with states as plain integers and times as 64-bit values, and a
 * base class that answers the descriptive calls with fixed values. A player derived from that base
 * still has to supply the state changes and looping.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/media/Control.h"
#include "profile/media/PlayerListener.h"

namespace media {

class Player : public Controllable {
public:
    // The numbers rise from 100 to 400 with readiness; CLOSED is 0 and so compares below them all.
    static constexpr int UNREALIZED = 100;
    static constexpr int REALIZED = 200;
    static constexpr int PREFETCHED = 300;
    static constexpr int STARTED = 400;
    static constexpr int CLOSED = 0;
    static constexpr int64_t TIME_UNKNOWN = -1;

    virtual void addPlayerListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void close() = 0;
    virtual void deallocate() = 0;
    virtual std::string getContentType() = 0;
    virtual int64_t getDuration() = 0;
    virtual int64_t getMediaTime() = 0;
    virtual int getState() = 0;
    virtual void prefetch() = 0;
    virtual void realize() = 0;
    virtual void removePlayerListener(std::shared_ptr<PlayerListener> listener) = 0;
    virtual void setLoopCount(int count) = 0;
    virtual int64_t setMediaTime(int64_t time) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The part of a player that both of this host's players leave out: no
// control list, no listeners, no content type, no duration or media time.
class PlayerWithoutMediaTime : public Player {
public:
    std::optional<std::vector<std::shared_ptr<Control>>> getControls() override { return std::nullopt; }
    // The listener is not stored, so it gets no events from here.
    void addPlayerListener(std::shared_ptr<PlayerListener>) override {}
    void removePlayerListener(std::shared_ptr<PlayerListener>) override {}
    std::string getContentType() override { return ""; }
    // 0 rather than TIME_UNKNOWN, so a caller testing for -1 takes the duration as known.
    int64_t getDuration() override { return 0; }
    int64_t getMediaTime() override { return 0; }
    int64_t setMediaTime(int64_t) override { return 0; }
};

}  // namespace media
