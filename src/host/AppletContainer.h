#pragma once

#include <string>

namespace host {

// What the host needs of the web-page container that runs the browser
// edition; none in the desktop edition.
class AppletContainer {
public:
    virtual ~AppletContainer() = default;
    // Shows the document at url in the named target frame ("_blank": a new
    // browser window).
    virtual void showDocument(const std::string& url, const std::string& target) = 0;
};

}  // namespace host
