// The drawing library's outline font, the fallback of the profile's bitmap
// fonts: "Arial", bold, 12 pixels to the em, drawn monochrome from a
// metric-compatible TrueType face. Glyphs are rendered once and cached.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cstdint>

namespace lcdui {

class Raster;

class OutlineFont {
public:
    static constexpr const char* FAMILY = "Arial";
    static constexpr int SIZE = 12;

    // Font files in order of preference.
    static const std::vector<std::string>& defaultFiles();

    // The process's one outline font, loaded from defaultFiles() at first use;
    // null when none can be loaded (then one line on standard error says why,
    // and text in the outline font draws nothing).
    static const OutlineFont* shared();

    // The font from the first of `files` that loads; null and `why` set when
    // none does.
    static std::unique_ptr<OutlineFont> load(const std::vector<std::string>& files, std::string& why);

    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    const std::string& file() const { return file_; }

    // Draws text in the raster's colour with the pen starting at device
    // pixel x and the baseline on device row `baseline`.
    void draw(Raster& raster, std::u16string_view text, int64_t x, int64_t baseline) const;
    // The advance of text in pixels.
    int64_t width(std::u16string_view text) const;

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0, pitch = 0, advance = 0;
        std::vector<uint8_t> bits;
    };
    struct Library;

    OutlineFont() = default;
    const Glyph& glyph(char32_t code) const;

    std::string file_;
    std::unique_ptr<Library> lib_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace lcdui
