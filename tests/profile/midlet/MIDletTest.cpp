/*
 * Checks the MIDlet base class through a stub with empty callbacks: which instance is published as
 * current, what property and permission queries return, and where platformRequest sends an
 * address. Outgoing addresses are caught at one of two ends, a shell script put first on PATH or
 * an applet object installed in Emulator::applet. PATH, Emulator::applet and
 * Emulator::emuForceExit are shared by the whole process, so the tests that change them reset them
 * before they end.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AppletContainer.h"
#include "host/Browser.h"
#include "host/Emulator.h"
#include "profile/midlet/MIDlet.h"

using host::Emulator;
using testsupport::TempDir;

namespace {

class PlainMidlet : public midlet::MIDlet {
public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
    void appEventOccurred(int) override {}
};

// A fake "xdg-open" first on PATH that records its arguments, one per line.
class FakeBrowser {
public:
    FakeBrowser() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::string script = dir_.file("xdg-open");
        // The script writes args.tmp and renames it, so recorded() can't read a half-written file.
        // The count comes first: an address split into two words would start with "2".
        testsupport::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir_.file("args.tmp") +
                                           "\"\nmv \"" + dir_.file("args.tmp") + "\" \"" + dir_.file("args") + "\"\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeBrowser() { ::setenv("PATH", oldPath_.c_str(), 1); }

    // The recorded "count\narg...\n", waiting up to ms for it.
    std::string recorded(int ms) {
        // Polls in steps of 10 ms, so 150 ms means 15 looks; the empty result after that is how a
        // test sees that no launcher ran.
        for (int i = 0; i < ms / 10; ++i) {
            if (std::filesystem::exists(dir_.file("args"))) return testsupport::readFile(dir_.file("args"));
            lang::sleepMillis(10);
        }
        return "";
    }

private:
    TempDir dir_;
    std::string oldPath_;
};

class RecordingApplet : public host::AppletContainer {
public:
    void showDocument(const std::string& url, const std::string& target) override {
        shown.push_back(url + " " + target);
    }
    std::vector<std::string> shown;
};

}  // namespace

TEST(MIDlet, ConstructionPublishesAndPropertiesAreEmpty) {
    PlainMidlet a;
    EXPECT_EQ(midlet::MIDlet::currentMIDlet.load(), &a);
    {
        PlainMidlet b;
        EXPECT_EQ(midlet::MIDlet::currentMIDlet.load(), &b);
    }
    EXPECT_EQ(a.getAppProperty("KMINT-1"), "");
    EXPECT_EQ(a.getAppProperty(""), "");
    EXPECT_EQ(a.checkPermission("x"), 0);
}

TEST(MIDlet, NotifyDestroyedSetsExitFlag) {
    Emulator::emuForceExit = false;
    PlainMidlet m;
    m.notifyDestroyed();
    EXPECT_TRUE(Emulator::emuForceExit.load());
    Emulator::emuForceExit = false;
}

TEST(MIDlet, PlatformRequestPassesAddressAsOneArgument) {
    FakeBrowser browser;
    PlainMidlet m;
    // A shell would cut this at &, ; and the space and run the $(...) part; the count of 1 shows
    // that it arrived in one piece.
    const std::string url = "https://example.com/a?b=1&c=2 d;$(touch x)";
    EXPECT_FALSE(m.platformRequest(url));
    EXPECT_EQ(browser.recorded(3000), "1\n" + url + "\n");
}

TEST(MIDlet, PlatformRequestRefusesUnsafeAddresses) {
    const std::vector<std::string> refused = {
        "http://x/_error_/y", "ftp://example.com/", "file:///etc/passwd", "-http://x",
        "--help",             "http://a\nb",        "http://a\x7f",      "javascript:alert(1)", "",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        // A new directory for each address, so an args file left by one can't be taken for the
        // next one's.
        FakeBrowser browser;
        PlainMidlet m;
        EXPECT_FALSE(m.platformRequest(url));
        EXPECT_EQ(browser.recorded(150), "");
    }
    EXPECT_TRUE(host::isWebAddress("HTTP://example.com"));
    EXPECT_TRUE(host::isWebAddress("http://example.com"));
}

TEST(MIDlet, PlatformRequestInBrowserEditionShowsBlank) {
    RecordingApplet applet;
    Emulator::applet = &applet;
    PlainMidlet m;
    EXPECT_FALSE(m.platformRequest("http://x/_error_"));
    // Cleared before the ASSERT, which may return early and would leave a pointer to a dead local.
    Emulator::applet = nullptr;
    ASSERT_EQ(applet.shown.size(), 1u);
    EXPECT_EQ(applet.shown[0], "http://x/_error_ _blank");
}

TEST(MIDlet, PlatformRequestWithoutLauncherReturnsFalse) {
    const char* old = std::getenv("PATH");
    // Copied, because the pointer from getenv may not outlive the setenv below.
    std::string saved = old ? old : "";
    ::setenv("PATH", "/nonexistent", 1);
    PlainMidlet m;
    EXPECT_FALSE(m.platformRequest("https://example.com/"));
    ::setenv("PATH", saved.c_str(), 1);
}
