#include <gtest/gtest.h>

#include <atomic>

#include "FakePresenter.h"
#include "LogCapture.h"
#include "host/Emulator.h"
#include "host/HostMenu.h"
#include "profile/lcdui/Image.h"

using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;
using Log = std::vector<std::string>;

namespace {

class MenuHost : public FakePresenter {
public:
    void showInfoBox(const std::string& title, const std::string& text) override {
        boxes.push_back(title + "|" + text);
    }
    std::vector<std::string> boxes;
};

class HostMenuCommand : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        emu = std::make_unique<MenuHost>();
        emu->emuInit();
        canvas = std::make_unique<RecordingCanvas>();
    }
    void TearDown() override {
        Emulator::emuMenuHold = false;
        Emulator::resetForTests();
    }
    // Runs a command with a frame-step thread known, capturing standard output.
    std::string run(const std::string& id) {
        emu->MIDletThread.set(lang::currentThread());
        testing::internal::CaptureStdout();
        emu->menuCommand(id);
        return testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<MenuHost> emu;
    std::unique_ptr<RecordingCanvas> canvas;
};

}  // namespace

TEST_F(HostMenuCommand, IdsWithoutEffectStillHoldAndReleaseTheThread) {
    for (const char* id : {"idResetMIDlet", "idGraphics", "idRms", "idSoundMute", "idFps", "idSetMaxFps",
                           "idScreenSize_Custom", "idKeymap_Generic", "idKeymap_SI-SL55", "idSystemFonts_NK-3300",
                           "idOpenMIDlet", "no such id"}) {
        SCOPED_TRACE(id);
        auto before = Emulator::doubleBufferImg.load();
        EXPECT_EQ(run(id), "suspend - yield\nresume\n");
        EXPECT_EQ(Emulator::canvasWidth.load(), 800);
        EXPECT_EQ(Emulator::canvasZoom.load(), 1);
        EXPECT_EQ(Emulator::doubleBufferImg.load(), before);
        EXPECT_FALSE(Emulator::emuMenuHold.load());
    }
    emu->MIDletThread.set(nullptr);
    testing::internal::CaptureStdout();
    emu->menuCommand("idRms");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no frame step has run: nothing to hold
}

TEST_F(HostMenuCommand, LetterCommandsFeedAPressOfTheLetter) {
    run("idPause");
    emu->deliverCanvasCalls();
    EXPECT_EQ(canvas->take(), (Log{"keyPressed 80"}));
    run("idShot");
    run("idDebug");
    emu->deliverCanvasCalls();
    EXPECT_EQ(canvas->take(), (Log{"keyPressed 72", "keyPressed 68"}));
}

TEST_F(HostMenuCommand, SizeAndZoomRebuildTheBackBufferAndSelectTheZoomItem) {
    emu->menuBar = emu->menuBarCreate();
    auto before = Emulator::doubleBufferImg.load();
    emu->MIDletThread.set(lang::currentThread());
    testsupport::LogCapture log;
    emu->menuCommand("idSize_x2");
    EXPECT_EQ(Emulator::canvasZoom.load(), 2);
    EXPECT_NE(Emulator::doubleBufferImg.load(), before);
    EXPECT_TRUE(emu->findMenuItem("idSize_x2")->selected);
    EXPECT_FALSE(emu->findMenuItem("idSize_x1")->selected);

    emu->menuCommand("idScreenSize_S60");
    EXPECT_EQ(Emulator::canvasWidth.load(), 176);
    EXPECT_EQ(Emulator::canvasHeight.load(), 208);
    EXPECT_EQ(Emulator::doubleBufferImg.load()->getWidth(), 176);
    EXPECT_EQ(Emulator::canvasZoom.load(), 2);

    Emulator::canvasZoom = 5;
    emu->menuCommand("idScreenSize_S30");
    for (int z = 1; z <= 4; ++z) EXPECT_FALSE(emu->findMenuItem("idSize_x" + std::to_string(z))->selected);

    emu->menuCommand("idScreenSize_PC");
    EXPECT_EQ(Emulator::canvasZoom.load(), 1);
    const std::string out = log.take();
    EXPECT_NE(out.find("[EMU new Zoom factor: 800x600]\n"), std::string::npos);
    EXPECT_NE(out.find("[EMU new Zoom factor: 176x208]\n"), std::string::npos);
}

TEST_F(HostMenuCommand, AutoZoomByCanvasArea) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"idScreenSize_S80", 1}, {"idScreenSize_S60", 2}, {"idScreenSize_S40", 3}, {"idScreenSize_S30", 4}};
    for (auto [size, zoom] : cases) {
        run(size);
        run("idSize_Auto");
        EXPECT_EQ(Emulator::canvasZoom.load(), zoom) << size;
    }
}

TEST_F(HostMenuCommand, FlagsAndInfoBoxes) {
    run("idCloseMIDlet");
    EXPECT_TRUE(Emulator::emuCloseMIDletRequest.load());
    Emulator::emuCloseMIDletRequest = false;
    run("idAlwaysOnTop");
    EXPECT_TRUE(Emulator::emuAlwaysOnTop.load());
    run("idAbout");
    run("idHelp");
    ASSERT_EQ(emu->boxes.size(), 2u);
    EXPECT_EQ(emu->boxes[0], std::string("About|") + host::ABOUT_TEXT);
    EXPECT_EQ(emu->boxes[1], std::string("Help|") + host::HELP_TEXT);
}

TEST(HostMenuExit, SalirEndsTheProcessWithZero) {
    EXPECT_EXIT(
        {
            Emulator::resetForTests();
            Emulator e;
            e.menuCommand("idSalir");
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HostMenuThreads, CommandHoldsTheGameThreadWithoutWaitingForIt) {
    Emulator::resetForTests();
    MenuHost emu;
    emu.emuInit();
    RecordingCanvas canvas;
    std::atomic<int> frames{0};
    std::atomic<bool> stop{false};
    auto game = lang::startThread([&] {
        while (!stop) {
            emu.makeMIDletRepaint();
            ++frames;
            lang::sleepMillis(1);
        }
    });
    while (frames < 3) lang::sleepMillis(1);
    std::atomic<int> during{-1};
    auto watcher = lang::startThread([&] {
        lang::sleepMillis(300);  // inside the 1000 ms call
        int a = frames;
        lang::sleepMillis(300);
        during = frames - a;
    });
    testing::internal::CaptureStdout();
    emu.menuCommand("idICall");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "suspend - yield\nresume\n");
    EXPECT_TRUE(watcher->join(std::chrono::milliseconds(2000)));
    EXPECT_EQ(during.load(), 0);
    const int after = frames;
    while (frames < after + 3) lang::sleepMillis(1);  // goes on afterwards
    stop = true;
    EXPECT_TRUE(game->join(std::chrono::milliseconds(2000)));
    Emulator::resetForTests();
}
