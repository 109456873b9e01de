/*
 * These cases pin down what the Nokia, Siemens and Samsung classes do to the host's shared state,
 * what they log and what they return. The canvas case watches the static Emulator::canvas pointer
 * that construction sets. The Nokia drawing and sound cases hold a LogCapture while they make
 * their calls, then search the captured text for exact lines. The last case has no log to inspect
 * and checks return values, or just that a call comes back.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/vendor/NokiaSound.h"
#include "profile/vendor/NokiaUi.h"
#include "profile/vendor/SamsungUtil.h"
#include "profile/vendor/SiemensColorGame.h"
#include "profile/vendor/SiemensGame.h"
#include "profile/vendor/SiemensMedia.h"

using host::Emulator;
using testsupport::LogCapture;

namespace {

class TestFullCanvas : public vendor::nokia::ui::FullCanvas {
public:
    void paint(lcdui::Graphics&) override {}
};

class TestSiemensCanvas : public vendor::siemens::color_game::GameCanvas {
public:
    TestSiemensCanvas() : GameCanvas(true) {}
};

}  // namespace

TEST(VendorClasses, CanvasesBecomeTheHostCanvas) {
    // Construction alone puts the canvas into the host's static pointer, and the Siemens canvas
    // built further down takes its place while this one still exists.
    TestFullCanvas full;
    EXPECT_EQ(Emulator::canvas.load(), &full);
    EXPECT_THROW(full.addCommand(nullptr), lang::IllegalStateException);
    EXPECT_THROW(full.setCommandListener(nullptr), lang::IllegalStateException);
    TestSiemensCanvas siemens;
    EXPECT_EQ(Emulator::canvas.load(), &siemens);
    EXPECT_EQ(siemens.getKeyStates(), 0);
    EXPECT_EQ(siemens.getGraphics(), Emulator::doubleBufferGfx.load());
    EXPECT_EQ(vendor::siemens::color_game::GameCanvas::FIRE_PRESSED, 256);
    // Both canvases are locals that end with this scope, so the static pointer is cleared rather
    // than left for a later test to follow.
    Emulator::canvas = nullptr;
}

TEST(VendorClasses, NokiaDirectGraphicsLogsEachOperation) {
    auto image = lcdui::Image::createImage(4, 4);
    auto g = image->getGraphics();
    // The image and its Graphics are made before the capture begins, so the text holds only what
    // the direct-graphics calls write.
    LogCapture log;
    auto dg = vendor::nokia::ui::DirectUtils::getDirectGraphics(*g);
    // Sixteen values fill the 4 x 4 image at a scan length of 4. The pattern is non-zero, so a
    // copy in either direction would show in px[0] or in pixel 0.
    std::vector<int32_t> px(16, 0x12345678);
    dg->drawPixels(px, false, 0, 4, 0, 0, 4, 4, 0, 8888);
    dg->getPixels(px, 0, 4, 0, 0, 4, 4, 8888);
    dg->setARGBColor(0xFF00FF00);
    // The triangle has a corner at (0, 0), the pixel checked below.
    dg->fillTriangle(0, 0, 3, 0, 0, 3, -1);
    EXPECT_EQ(dg->getNativePixelFormat(), 0);
    EXPECT_EQ(dg->getAlphaComponent(), 0);
    EXPECT_EQ(vendor::nokia::ui::DirectUtils::createImage(4, 4, 0), nullptr);
    EXPECT_EQ(vendor::nokia::ui::DirectUtils::createImage(lang::Bytes{1, 2}, 0, 2), nullptr);
    // Ending the capture first lets failure messages from the checks below reach the real standard
    // output.
    std::string out = log.take();
    EXPECT_EQ(px[0], 0x12345678);  // nothing copied
    EXPECT_EQ(image->pixels()[0], 0u);  // nothing drawn
    // Each line is looked up on its own, so order and additional lines don't matter.
    for (const char* line : {"[EMU DirectGraphics - drawPixels]\n", "[EMU DirectGraphics - getPixels]\n",
                             "[EMU DirectGraphics - setARGBColor]\n", "[EMU DirectGraphics - fillTriangle]\n",
                             "[EMU DirectGraphics - getNativePixelFormat]\n", "[EMU DirectUtils - createImage B]\n",
                             "[EMU DirectUtils - createImage A]\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
}

TEST(VendorClasses, NokiaSoundKeepsGainAndLogsInClassOpenForm) {
    LogCapture log;
    vendor::nokia::sound::Sound sound(lang::Bytes{0, 1}, 5);
    EXPECT_EQ(sound.getGain(), 100);
    // The state is SOUND_PLAYING straight after construction, before play() is called; stop()
    // brings it to 0.
    EXPECT_EQ(sound.getState(), vendor::nokia::sound::Sound::SOUND_PLAYING);
    sound.play(2);
    sound.stop();
    EXPECT_EQ(sound.getState(), 0);
    sound.setGain(30);
    EXPECT_EQ(sound.getGain(), 30);
    EXPECT_FALSE(vendor::nokia::sound::Sound::getSupportedFormats().has_value());
    std::string out = log.take();
    EXPECT_NE(out.find("[EMU class Opened: Nokia Sound created from byte[], type:5]\n"), std::string::npos);
    EXPECT_NE(out.find("[EMU class Opened: Nokia Sound.play() loop:2]\n"), std::string::npos);
    EXPECT_NE(out.find("[EMU class Opened: Nokia Sound.stop()]\n"), std::string::npos);
    EXPECT_NE(out.find("[EMU class Opened: Nokia Sound.setGain(30)]\n"), std::string::npos);
}

TEST(VendorClasses, SiemensAndSamsungDoNothing) {
    namespace sm = vendor::siemens::media;
    EXPECT_EQ(sm::Manager::createPlayer("device://tone"), nullptr);
    EXPECT_EQ(sm::Manager::createPlayer(nullptr, "audio/midi"), nullptr);
    EXPECT_TRUE(sm::Manager::getSupportedProtocols(std::nullopt).empty());
    EXPECT_TRUE(sm::Manager::getSupportedContentTypes("http").empty());
    EXPECT_STREQ(sm::Manager::MIDI_DEVICE_LOCATOR, "device://midi");
    vendor::siemens::game::Sound::playTone(440, 100);
    vendor::siemens::game::Light::setLightOn();
    EXPECT_FALSE(vendor::samsung::util::LCDLight::isSupported());
    EXPECT_FALSE(vendor::samsung::util::AudioClip::isSupported());
    vendor::samsung::util::AudioClip clip(vendor::samsung::util::AudioClip::TYPE_MP3, "x.mp3");
    clip.play(1, 5);
}
