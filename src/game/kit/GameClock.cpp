#include "game/kit/GameClock.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "lang/Lang.h"

namespace kit {

namespace {

using Source = std::function<int64_t()>;

// The installed source, null for the monotonic clock. A reader copies the
// pointer under the lock and reads outside it, so that a source is kept alive
// for a reading in progress while a test replaces it; `faked` spares the real
// clock the lock.
struct Installed {
    std::atomic<bool> faked{false};
    std::mutex mutex;
    std::shared_ptr<const Source> source;
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

int64_t GameClock::nowMillis() {
    Installed& state = installed();
    if (!state.faked.load()) return lang::monotonicMillis();
    std::shared_ptr<const Source> source;
    {
        std::lock_guard lock(state.mutex);
        source = state.source;
    }
    return source ? (*source)() : lang::monotonicMillis();
}

void GameClock::setForTests(std::function<int64_t()> source) {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    state.source = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
    state.faked = bool(state.source);
}

void GameClock::resetForTests() { setForTests({}); }

}  // namespace kit
