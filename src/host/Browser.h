#pragma once

#include <string>
#include <string_view>

namespace host {

// True for an address the host hands to the browser: http or https, no
// control characters. Anything else could be taken by the launcher as an
// option or a local file.
bool isWebAddress(std::string_view url);

// Opens a web address in the user's default browser: "xdg-open" is started
// directly (no shell) with the address as its only argument and reaped in
// the background. Returns whether the launcher was started; addresses that
// are not web addresses start nothing.
bool openInBrowser(const std::string& url);

}  // namespace host
