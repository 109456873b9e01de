// Byte input streams as the profile's media classes take them. Only what the
// players need: reading, the available count, and mark/reset for replays.
#pragma once

#include <cstdint>
#include <mutex>

#include "lang/Lang.h"

namespace media {

class InputStream {
public:
    virtual ~InputStream() = default;
    // Reads up to len bytes into buf; the count read, or -1 at the end.
    virtual int read(uint8_t* buf, int len) = 0;
    // Bytes that can be read without blocking.
    virtual int available() { return 0; }
    virtual bool markSupported() const { return false; }
    virtual void mark(int /*readLimit*/) {}
    // Back to the mark; IOException when marks are not supported.
    virtual void reset() { throw lang::IOException("mark/reset not supported"); }
};

// A stream over bytes held in memory (a pack entry, for the game). Safe to
// use from several threads; the position is the only state.
class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(lang::Bytes bytes) : bytes_(std::move(bytes)) {}
    ByteArrayInputStream(const uint8_t* data, size_t size) : bytes_(data, data + size) {}

    int read(uint8_t* buf, int len) override;
    int available() override;
    bool markSupported() const override { return true; }
    void mark(int readLimit) override;
    void reset() override;

private:
    std::mutex mutex_;
    lang::Bytes bytes_;
    size_t pos_ = 0;
    size_t mark_ = 0;
};

}  // namespace media
