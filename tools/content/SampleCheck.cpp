/*
 * Loads a written sample set through the game's own readers and throws at the first part that
 * fails. The toolkit and image factory hold their folder, caches, palettes and language in static
 * state, so the steps depend on their order: cursors come before palettes, palettes before the
 * arrows and showcase, and the language setup before the text and menu checks. The command table
 * read midway is used again to test the labels in each language. A scope object resets the shared
 * state at the end.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "content/Fonts.h"
#include "content/Readers.h"
#include "content/SampleContent.h"
#include "content/Sounds.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "profile/lcdui/Image.h"
#include "profile/media/MpegAudio.h"

namespace content {

namespace {

using kit::ImageFactory;
using kit::ToolkitCanvas;

constexpr int32_t MIN_MUSIC_SECONDS = 20;

// Throws on every call, which lets callers go on after a failed test without a return of their
// own.
[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample content: " + what); }

lang::Bytes readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("missing file " + path.string());
    return lang::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds of sound in MPEG audio, decoded as the music player decodes it.
double playingSeconds(const lang::Bytes& bytes) {
    // Marks the start with a limit of the full length, so the mark stays valid however far the
    // stream is read.
    auto source = std::make_shared<media::ByteArrayInputStream>(bytes);
    source->mark(int(bytes.size()));
    auto in = media::AudioInputStream::open(source);
    const media::AudioFormat format = in->getFormat();
    // A stream without whole frames or a rate has no length to measure (and
    // an empty buffer would be read from for ever).
    if (format.frameSize() <= 0 || format.sampleRate <= 0) fail("music without a frame size or a sample rate");
    media::DecodedAudioStream pcm(in, format);
    // The buffer holds a whole number of frames, 16384 of them, whatever the frame size.
    std::vector<uint8_t> buffer(size_t(16384 * format.frameSize()));
    int64_t bytesRead = 0;
    for (int n; (n = pcm.read(buffer.data(), int(buffer.size()))) > 0;) bytesRead += n;
    // A frame holds one sample for each channel, so dividing by frame size and then by rate gives
    // seconds: 3528000 bytes of 4-byte frames at 44100 per second last 20.
    return double(bytesRead) / format.frameSize() / format.sampleRate;
}

// Walks the sprite's flat array. Element 4 is the frame count and each frame has two elements from
// index 5 on, the first being where its data starts. The images must have been prepared before the
// call, since an empty slot in the factory's list counts as a failure.
void requireImages(int32_t id, const kit::Sprite& sprite) {
    // Every image part of every defined frame has its image.
    const auto& a = *sprite;
    for (int32_t f = 0; f < a[4]; ++f) {
        const int32_t start = a[5 + 2 * f];
        // The 0x8000 bit marks a frame with no data of its own, so there is nothing to follow.
        if (start & 0x8000) continue;
        // The frame data opens with a count of five-element records, which are stepped over to
        // reach the number of primitives. With start 20 and a count of 2, that number sits at 20 +
        // 1 + 10 = 31.
        size_t p = size_t(start) + 1 + 5 * size_t(a[size_t(start)]);
        const int32_t prims = a[p++];
        for (int32_t i = 0; i < prims; ++i) {
            const int32_t type = a[p];
            if (type == 1) {
                // The low 11 bits of the fourth element index the image list; the higher bits are
                // masked off.
                if (!ImageFactory::frameImages.at(size_t(a[p + 3]) & 0x7FF))
                    fail("sprite " + std::to_string(id) + " has a part without an image");
                p += 4;
            } else if (type == 6) {
                // This type has a variable length, a count in its fourth element followed by two
                // elements per unit: a count of 3 takes 10 elements. Each step must match its
                // primitive's length exactly, or later types are read from the middle of another
                // one.
                p += 4 + 2 * size_t(a[p + 3]);
            } else {
                p += 7;
            }
        }
    }
}

// The reset sits in a destructor so that it also happens when a check throws; otherwise later
// users of the toolkit would keep reading from the sample folder.
struct Restore {
    ~Restore() {
        ToolkitCanvas::setLanguage(0);
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
    }
};

}  // namespace

void checkSampleContent(const std::string& folder, const SampleOptions& options) {
    // Emptied before the folder changes, so that resources cached from another folder cannot stand
    // in for those under test.
    ToolkitCanvas::clearResourceCaches();
    host::setProgramFolderForTests(folder);
    Restore restore;

    // The toolkit's cursors load before the palettes.
    for (int32_t id : {ids::CURSOR_A, ids::CURSOR_B}) requireImages(id, ImageFactory::loadImage(id, true));

    ImageFactory::loadPalettes();
    if (ImageFactory::palettes.empty()) fail("no palettes");

    for (int32_t sheet : {0x50003, 0x50001, 0x40000, 0x60000}) {
        auto image = ToolkitCanvas::createPackImage(sheet);
        if (!image || image->getWidth() <= 0) fail("glyph sheet " + std::to_string(sheet));
    }
    // Each sheet goes with the description made from the same font row; pairing them differently
    // would measure one font with another's glyphs.
    for (auto [sheet, description] : {std::pair{0x50003, 0x50004}, {0x50001, 0x50002}, {0x40000, 0x50000}, {0x60000, 0x60001}})
        checkGameFont(sheet, description);
    for (int32_t description : {0x50004, 0x50002, 0x50000, 0x60001}) {
        FontDescription d = readFontDescription(*ToolkitCanvas::readPackChars(description));
        bool space = false;
        for (const auto& g : d.glyphs) space = space || g.character == u' ';
        if (!space) fail("font description " + std::to_string(description) + " has no space");
    }

    // Unlike the cursors, the arrows are loaded with false and their images wait in the pending
    // list. They are therefore all loaded first, then prepared, and only then checked.
    std::vector<std::pair<int32_t, kit::Sprite>> arrows;
    for (int32_t id = ids::FIRST_ARROW; id <= ids::LAST_ARROW; ++id) arrows.emplace_back(id, ImageFactory::loadImage(id, false));
    for (int32_t i = 0; i < ImageFactory::pendingImageCount(); ++i) ImageFactory::preparePendingImage();
    for (const auto& [id, sprite] : arrows) requireImages(id, sprite);
    checkShowcaseAnimations();
    checkViewImages();
    checkViewStages();

    auto commands = readCommandTable(*ToolkitCanvas::getResource(ids::COMMAND_TABLE));
    if (commands.empty()) fail("no commands");
    // An icon id of -1 means the command has no icon.
    for (const auto& c : commands)
        if (c.iconImageId != -1 && !ImageFactory::loadImageVariant(c.iconImageId, 0, 65536))
            fail("icon of command " + std::to_string(c.command));

    // Languages as start-up finds them: each with its name, code and menu
    // text, and every command label in each.
    ToolkitCanvas::initToolkit();
    const auto& languages = ToolkitCanvas::getLanguages();
    if (languages.size() < 2) fail("fewer than two languages");
    for (int32_t k = 0; k < int32_t(languages.size()); ++k) {
        ToolkitCanvas::setLanguage(k);
        const std::optional<lang::String16> code = ToolkitCanvas::getLanguageCode(k);
        if (!languages[size_t(k)][0] || !languages[size_t(k)][1] || !code || code->empty())
            fail("language " + std::to_string(k) + " lacks its name, code or menu text");
        // A negative label id means the command has no label. The text is looked up in the
        // language set at the top of this loop.
        for (const auto& c : commands)
            if (c.labelTextId >= 0 && !ToolkitCanvas::getString(c.labelTextId))
                fail("language " + std::to_string(k) + " lacks the label of command " + std::to_string(c.command));
    }
    if (!ToolkitCanvas::getConfig(21)) fail("\"p\" has no slot 21");
    if (!ToolkitCanvas::getConfig(5)) fail("\"p\" has no slot 5");
    checkSampleMenus();
    checkGameTexts();
    checkSampleLevels();

    if (options.sounds) {
        for (int32_t id : {ids::MUSIC, ids::MENU_MUSIC, 0xC0002, 0xC0003, 0xC0004, 0xC0005, 0xC0006, 0xC0007, 0xC0008, 0xC0009}) {
            // The leading bytes are tested before a player is made, so wrongly encoded data is
            // reported as a bad sound, not as a missing player.
            if (!startsWithMpegFrame(*ToolkitCanvas::getResource(id))) fail("sound " + std::to_string(id));
            if (!ToolkitCanvas::createSoundPlayer(id)) fail("no player for sound " + std::to_string(id));
        }
        // The music loops: each piece plays a while before it starts again.
        for (int32_t id : {ids::MUSIC, ids::MENU_MUSIC})
            if (playingSeconds(*ToolkitCanvas::getResource(id)) < MIN_MUSIC_SECONDS)
                fail("music " + std::to_string(id) + " is shorter than " + std::to_string(MIN_MUSIC_SECONDS) + " s");
    }
    if (options.profileFonts) {
        for (const std::string& set : handsetFontSets())
            for (const ProfileFace& face : profileFaces()) {
                lang::Bytes cor = readWhole(std::filesystem::path(folder) / profileFontPath(set, face.name, ".cor"));
                // Glyph records take 6 bytes each, so the file must hold at least one and no
                // partial record.
                if (cor.size() < 6 || cor.size() % 6 != 0) fail("glyph records of " + std::string(face.name));
                const lang::Bytes png = readWhole(std::filesystem::path(folder) / profileFontPath(set, face.name, ".png"));
                // Each strip is decoded twice, once as stored and once with black replaced by red,
                // because the tinted path takes colour lists that the plain one leaves out.
                for (std::optional<int> tint : {std::optional<int>(), std::optional<int>(0xFF0000)}) {
                    // As the profile's fonts decode and tint their strips.
                    auto strip = tint ? host::Emulator::loadImage(png, std::vector<int32_t>{0x000000}, std::vector<int32_t>{*tint})
                                      : host::Emulator::loadImage(png, std::nullopt, std::nullopt);
                    if (!strip || strip->width <= 0) fail("strip of " + std::string(face.name));
                }
            }
    }
}

}  // namespace content
