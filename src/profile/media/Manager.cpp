/*
 * Picks the player class by exact content type and reports each entry point to the host's
 * class-open hook. Only creation from a stream yields a player; the locator form returns null, the
 * queries an empty optional, and playTone makes no sound.
 */
#include "profile/media/Manager.h"

#include "host/ClassOpen.h"
#include "profile/media/PlayerImpl.h"
#include "profile/media/PlayerImplMP3.h"

namespace media {
namespace {

void opened() { host::classOpenedOnce<Manager>("javax.microedition.media.Manager"); }

}  // namespace

std::shared_ptr<Player> Manager::createPlayer(std::shared_ptr<InputStream> stream, const std::string& type) {
    opened();
    // Case and parameters matter: "Audio/MPEG" falls through to PlayerImpl.
    if (type == "audio/mpeg") return std::make_shared<PlayerImplMP3>(std::move(stream), type);
    return std::make_shared<PlayerImpl>(std::move(stream), type);
}

std::shared_ptr<Player> Manager::createPlayer(const std::string&) {
    opened();
    return nullptr;
}

std::optional<std::vector<std::string>> Manager::getSupportedContentTypes(const std::string&) {
    opened();
    return std::nullopt;
}

std::optional<std::vector<std::string>> Manager::getSupportedProtocols(const std::string&) {
    opened();
    return std::nullopt;
}

void Manager::playTone(int, int, int) { opened(); }

}  // namespace media
