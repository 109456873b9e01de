// Small owners of zlib streams: zlib-format inflate and deflate with the
// reset / finish / finished / needs-input queries the design's code uses, and
// the two checksums.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zlib.h>

#include "lang/Lang.h"

namespace host {

// Malformed compressed data.
class DataFormatException : public lang::Exception {
public:
    using Exception::Exception;
};

// Inflates one zlib stream (header and Adler-32 trailer) from input the
// caller owns: setInput does not copy, so the bytes must stay in place until
// they are consumed or the inflater is reset or ended.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Starts a new stream; the input is dropped.
    void reset();
    void setInput(const uint8_t* data, size_t size);
    // Fills out[0 .. size) as far as it can; returns the bytes produced. 0
    // means that nothing more can come from the input given: more input is
    // needed, the stream has ended, or it needs a preset dictionary.
    // DataFormatException on malformed data.
    size_t inflate(uint8_t* out, size_t size);
    bool needsInput() const { return stream_.avail_in == 0; }
    bool needsDictionary() const { return needsDictionary_; }
    bool finished() const { return finished_; }
    // Input bytes not consumed yet.
    size_t getRemaining() const { return stream_.avail_in; }
    // Frees zlib's state; any later use but end() raises IllegalStateException.
    void end();

private:
    void ensureOpen() const;

    z_stream stream_{};
    bool open_ = false;
    bool finished_ = false;
    bool needsDictionary_ = false;
};

// Deflates one zlib stream at a fixed level; input is not copied (as above).
class Deflater {
public:
    static constexpr int DEFAULT_COMPRESSION = Z_DEFAULT_COMPRESSION;
    // level 0..9 or DEFAULT_COMPRESSION; IllegalArgumentException otherwise.
    explicit Deflater(int level = DEFAULT_COMPRESSION);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void reset();
    void setInput(const uint8_t* data, size_t size);
    // No more input follows the current one.
    void finish();
    // Writes compressed bytes to out[0 .. size); returns how many.
    size_t deflate(uint8_t* out, size_t size);
    bool needsInput() const { return stream_.avail_in == 0; }
    bool finished() const { return finished_; }
    // Deflates until the current input is consumed (or, after finish(), until
    // the stream is complete), appending the output to out.
    void deflateInto(lang::Bytes& out);
    void end();

private:
    void ensureOpen() const;

    z_stream stream_{};
    bool open_ = false;
    bool finishing_ = false;
    bool finished_ = false;
};

// CRC-32 of the PNG and zlib standards; start with crc 0 and feed the
// previous result to continue.
uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size);
// Adler-32 of the zlib format; start with 1.
uint32_t adler32(uint32_t adler, const uint8_t* data, size_t size);

// A running CRC-32, reusable after reset().
class Crc32 {
public:
    void reset() { value_ = 0; }
    void update(const uint8_t* data, size_t size) { value_ = crc32(value_, data, size); }
    uint32_t getValue() const { return value_; }

private:
    uint32_t value_ = 0;
};

}  // namespace host
