/*
 * Plays one music track and one sound effect at a time, each held in its own shared player slot. A
 * request stops the slot's old player, then playSoundResource takes the cached player for the id
 * or builds one from the resource bytes, sets loops and level, and starts it. Playback and volume
 * changes run under soundLock, while preloadSound fills the cache without it. Player failures are
 * swallowed, so a sound that cannot play leaves the caller running.
 */
#include <algorithm>
#include <mutex>

#include "game/kit/ToolkitCanvas.h"
#include "profile/media/InputStream.h"
#include "profile/media/Manager.h"
#include "profile/media/VolumeControl.h"

namespace kit {

using media::Player;

// Recursive because playMusic holds it while calling stopMusic, which calls pauseMusic, and each
// locks again; a plain mutex would deadlock.
std::recursive_mutex ToolkitCanvas::soundLock;
std::shared_ptr<Player> ToolkitCanvas::musicPlayer;
std::shared_ptr<Player> ToolkitCanvas::effectPlayer;
std::atomic<int32_t> ToolkitCanvas::musicId{0};
std::atomic<int32_t> ToolkitCanvas::musicLoopCount{0};
// Both volumes start at 0, so playMusic and playSound do nothing until a non-zero step is set.
std::atomic<int32_t> ToolkitCanvas::musicVolume{0};
std::atomic<int32_t> ToolkitCanvas::soundVolume{0};
SyncHashMap<int32_t, std::shared_ptr<Player>> ToolkitCanvas::playerCache;
const std::array<std::string, 4> ToolkitCanvas::contentTypes = {"audio/midi", "audio/wav", "audio/amr", "audio/mpeg"};

namespace {

constexpr size_t MPEG_TYPE = 3;

// The tests' maker is replaced under its own lock: preloadSound builds
// players without soundLock.
std::mutex playerMakerMutex;

// Returns a reference to shared state, so callers must hold playerMakerMutex while they use it.
ToolkitCanvas::PlayerMaker& playerMaker() {
    static ToolkitCanvas::PlayerMaker maker;
    return maker;
}

std::shared_ptr<Player> makePlayer(std::shared_ptr<media::InputStream> stream, const std::string& type, int32_t id) {
    ToolkitCanvas::PlayerMaker maker;
    {
        std::lock_guard lock(playerMakerMutex);
        // Copied so that the maker runs after the mutex is released; an empty one falls through to
        // Manager::createPlayer.
        maker = playerMaker();
    }
    if (maker) return maker(std::move(stream), type, id);
    return media::Manager::createPlayer(std::move(stream), type);
}

// A player that offers no VolumeControl keeps its own level.
void setLevel(Player& player, int32_t step) {
    if (auto control = std::dynamic_pointer_cast<media::VolumeControl>(player.getControl("VolumeControl")))
        control->setLevel(step * ToolkitCanvas::LEVEL_PER_STEP);
}

int32_t clampStep(int32_t step) { return std::clamp(step, 0, ToolkitCanvas::MAX_VOLUME_STEP); }

}  // namespace

void ToolkitCanvas::setPlayerMakerForTests(PlayerMaker maker) {
    std::lock_guard lock(playerMakerMutex);
    playerMaker() = std::move(maker);
}

std::shared_ptr<Player> ToolkitCanvas::createSoundPlayer(int32_t id) {
    try {
        std::shared_ptr<const lang::Bytes> bytes = getResource(id);
        if (!bytes) return nullptr;
        return makePlayer(std::make_shared<media::ByteArrayInputStream>(*bytes), contentTypes[MPEG_TYPE], id);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ToolkitCanvas::preloadSound(int32_t id) {
    if (id == NO_RESOURCE) return;
    // A failed load caches nothing, so playSoundResource tries the id again when it is played.
    if (std::shared_ptr<Player> player = createSoundPlayer(id)) playerCache.put(id, std::move(player));
}

std::shared_ptr<Player> ToolkitCanvas::playSoundResource(int32_t id, int32_t loopCount, int32_t volume) {
    std::lock_guard lock(soundLock);
    std::shared_ptr<Player> player = playerCache.get(id).value_or(nullptr);
    try {
        // A cached player that was stopped reads CLOSED until its line has
        // played out; meanwhile, and for good after a stop while idle, the
        // id gets a new player that is not cached.
        if (!player || player->getState() == Player::CLOSED) player = createSoundPlayer(id);
        if (!player) return nullptr;
        if (player->getState() != Player::PREFETCHED) player->prefetch();
        player->setLoopCount(loopCount);
        setLevel(*player, volume);
        player->start();
    } catch (const std::exception&) {
    }
    // Also reached when prefetch or start threw: the caller still gets the player, and null means
    // none could be built.
    return player;
}

void ToolkitCanvas::playMusic(int32_t id, int32_t loopCount) {
    std::lock_guard lock(soundLock);
    // While muted the request is dropped before stopMusic, so the earlier musicId and
    // musicLoopCount survive and this id is not remembered.
    if (musicVolume == 0 || id == NO_RESOURCE) return;
    stopMusic();
    musicLoopCount = loopCount;
    musicPlayer = playSoundResource(id, loopCount, musicVolume);
    // Must follow stopMusic, which sets musicId to NO_RESOURCE.
    musicId = id;
}

void ToolkitCanvas::playSound(int32_t id) {
    std::lock_guard lock(soundLock);
    if (soundVolume == 0 || id == NO_RESOURCE) return;
    closeEffectPlayer();
    effectPlayer = playSoundResource(id, 1, soundVolume);
}

void ToolkitCanvas::pauseMusic() {
    std::lock_guard lock(soundLock);
    // Unlike stopMusic, this keeps the player and musicId, so setMusicVolume can start the music
    // again.
    closePlayer(musicPlayer);
}

void ToolkitCanvas::stopMusic() {
    std::lock_guard lock(soundLock);
    pauseMusic();
    musicPlayer.reset();
    musicId = NO_RESOURCE;
}

void ToolkitCanvas::closeEffectPlayer() {
    std::lock_guard lock(soundLock);
    closePlayer(effectPlayer);
    effectPlayer.reset();
}

// Only stops the player; the caller's slot and any playerCache entry still refer to it.
void ToolkitCanvas::closePlayer(const std::shared_ptr<Player>& player) {
    if (!player) return;
    try {
        player->stop();
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::setMusicVolume(int32_t step) {
    std::lock_guard lock(soundLock);
    step = clampStep(step);
    musicVolume = step;
    // The player, musicId and musicLoopCount stay, so that a later non-zero
    // step starts the same music again.
    closePlayer(musicPlayer);
    if (step == 0 || !musicPlayer) return;
    try {
        // Either way the music starts again from its beginning.
        if (musicPlayer->getState() != Player::CLOSED) {
            setLevel(*musicPlayer, step);
            musicPlayer->start();
        } else {
            // Uses the stored id and loop count, since a CLOSED player is not started again.
            musicPlayer = playSoundResource(musicId, musicLoopCount, step);
        }
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::setSoundVolume(int32_t step) {
    std::lock_guard lock(soundLock);
    step = clampStep(step);
    soundVolume = step;
    // A non-zero step leaves a sounding effect at its old level and applies from the next
    // playSound.
    if (step == 0) closeEffectPlayer();
}

}  // namespace kit
