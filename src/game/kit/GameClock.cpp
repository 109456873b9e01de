#include "game/kit/GameClock.h"

#include <atomic>
#include <memory>

#include "lang/Lang.h"

namespace kit {

namespace {

using Source = std::function<int64_t()>;

// Null: the monotonic clock. Shared, so that a reader keeps the source it
// loaded alive while a test replaces it.
std::atomic<std::shared_ptr<const Source>>& installedSource() {
    static std::atomic<std::shared_ptr<const Source>> source;
    return source;
}

}  // namespace

int64_t GameClock::nowMillis() {
    if (const std::shared_ptr<const Source> source = installedSource().load()) return (*source)();
    return lang::monotonicMillis();
}

void GameClock::setForTests(std::function<int64_t()> source) {
    installedSource().store(source ? std::make_shared<const Source>(std::move(source)) : nullptr);
}

void GameClock::resetForTests() { setForTests({}); }

}  // namespace kit
