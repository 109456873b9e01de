/*
 * Names resources in messages and ends the process when one that the game requires cannot be had.
 */
#include "game/kit/KitErrors.h"

#include "game/kit/ToolkitCanvas.h"
#include "host/Process.h"
#include "lang/Console.h"

namespace kit {

void missingResource(const std::string& what) {
    lang::writeStderrLine("Missing game resource: " + what);
    host::exitProcess(MISSING_RESOURCE_STATUS);
}

std::string resourceName(int32_t id) {
    return ToolkitCanvas::dataPackName(id) + " entry " + std::to_string(id & 0xFFFF);
}

std::shared_ptr<const lang::Bytes> requireResource(int32_t id) {
    std::shared_ptr<const lang::Bytes> bytes;
    std::string why = "no resource";
    try {
        bytes = ToolkitCanvas::getResource(id);
    } catch (const std::exception& e) {
        why = e.what();
    }
    // A thrown error and a null result both end here. missingResource does not return, so the
    // caller never receives null.
    if (!bytes) missingResource(resourceName(id) + " (" + why + ")");
    return bytes;
}

}  // namespace kit
