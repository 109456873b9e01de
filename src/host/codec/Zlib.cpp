/*
 * Wraps zlib's streaming calls in two objects that turn its return codes into flags and
 * exceptions, and adds two checksum functions. A constructor opens the zlib state and end() or the
 * destructor releases it. In between, the caller points the stream at its own bytes with setInput
 * and calls inflate or deflate until finished() holds; reset() readies the same state for another
 * stream. Input pointers stay in the stream between calls, while output pointers are cleared on a
 * normal return.
 */
#include "host/codec/Zlib.h"

#include <algorithm>
#include <climits>
#include <new>

namespace host {
namespace {

// zlib counts in uInt, so a larger output buffer is filled only in part; the returned count tells
// the caller how far.
uInt clampSize(size_t size) { return uInt(std::min<size_t>(size, UINT_MAX)); }

// Input is refused rather than clamped: setInput returns nothing, so a dropped tail would go
// unnoticed.
uInt checkedInputSize(size_t size) {
    if (size > UINT_MAX) throw lang::IllegalArgumentException("zlib input too large");
    return uInt(size);
}

}  // namespace

// ---- Inflater -----------------------------------------------------------------
Inflater::Inflater() {
    if (inflateInit(&stream_) != Z_OK) throw std::bad_alloc();
    open_ = true;
}

Inflater::~Inflater() { end(); }

void Inflater::ensureOpen() const {
    if (!open_) throw lang::IllegalStateException("Inflater has been ended");
}

void Inflater::reset() {
    ensureOpen();
    inflateReset(&stream_);
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    finished_ = false;
    needsDictionary_ = false;
}

void Inflater::setInput(const uint8_t* data, size_t size) {
    ensureOpen();
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = checkedInputSize(size);
}

size_t Inflater::inflate(uint8_t* out, size_t size) {
    ensureOpen();
    // After the end of the stream this gives 0 until reset(); bytes behind the trailer stay
    // counted by getRemaining().
    if (finished_ || needsDictionary_ || size == 0) return 0;
    stream_.next_out = out;
    stream_.avail_out = clampSize(size);
    const uInt before = stream_.avail_out;
    const int rc = ::inflate(&stream_, Z_NO_FLUSH);
    // With 4096 bytes offered and 96 left over, 4000 were produced.
    const size_t produced = before - stream_.avail_out;
    switch (rc) {
        case Z_OK:
        case Z_BUF_ERROR:  // no progress possible with the input given
            break;
        case Z_STREAM_END:
            finished_ = true;
            break;
        case Z_NEED_DICT:
            needsDictionary_ = true;
            break;
        case Z_MEM_ERROR:
            throw std::bad_alloc();
        default:
            throw DataFormatException(stream_.msg ? stream_.msg : "invalid zlib data");
    }
    stream_.next_out = nullptr;
    stream_.avail_out = 0;
    return produced;
}

void Inflater::end() {
    // Makes a second call harmless, as when the destructor follows an explicit end().
    if (!open_) return;
    inflateEnd(&stream_);
    open_ = false;
}

// ---- Deflater -----------------------------------------------------------------
Deflater::Deflater(int level) {
    // The default level is zlib's -1, outside 0..9, so it is tested apart.
    if (level != DEFAULT_COMPRESSION && (level < 0 || level > 9)) {
        throw lang::IllegalArgumentException("invalid compression level");
    }
    if (deflateInit(&stream_, level) != Z_OK) throw std::bad_alloc();
    open_ = true;
}

Deflater::~Deflater() { end(); }

void Deflater::ensureOpen() const {
    if (!open_) throw lang::IllegalStateException("Deflater has been ended");
}

void Deflater::reset() {
    ensureOpen();
    deflateReset(&stream_);
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    // Left set, it would make the next stream end with its first input.
    finishing_ = false;
    finished_ = false;
}

void Deflater::setInput(const uint8_t* data, size_t size) {
    ensureOpen();
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = checkedInputSize(size);
}

void Deflater::finish() { finishing_ = true; }

size_t Deflater::deflate(uint8_t* out, size_t size) {
    ensureOpen();
    if (finished_ || size == 0) return 0;
    stream_.next_out = out;
    stream_.avail_out = clampSize(size);
    const uInt before = stream_.avail_out;
    // zlib wants Z_FINISH repeated on each call until Z_STREAM_END, which the lasting finishing_
    // flag ensures.
    const int rc = ::deflate(&stream_, finishing_ ? Z_FINISH : Z_NO_FLUSH);
    const size_t produced = before - stream_.avail_out;
    if (rc == Z_STREAM_END) {
        finished_ = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        throw lang::IllegalStateException(stream_.msg ? stream_.msg : "deflate failed");
    }
    stream_.next_out = nullptr;
    stream_.avail_out = 0;
    return produced;
}

// Grows out by 4096 bytes a round and trims it to what was produced, keeping earlier contents. A
// finished stream of 10000 bytes takes rounds of 4096, 4096 and 1808.
void Deflater::deflateInto(lang::Bytes& out) {
    constexpr size_t kChunk = 4096;
    for (;;) {
        const size_t used = out.size();
        out.resize(used + kChunk);
        const size_t n = deflate(out.data() + used, kChunk);
        out.resize(used + n);
        if (finished_) return;
        // Without finish(), a chunk left partly empty means the input is used up.
        if (!finishing_ && n < kChunk) return;
        // Reached with 0 only while finishing; another round would loop forever.
        if (n == 0) throw lang::IllegalStateException("deflate made no progress");
    }
}

void Deflater::end() {
    if (!open_) return;
    deflateEnd(&stream_);
    open_ = false;
}

// ---- Checksums ----------------------------------------------------------------
// zlib gives the initial value for a null buffer, so empty input is not passed on.
uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size) {
    if (size == 0) return crc;
    return uint32_t(::crc32_z(crc, data, size));
}

uint32_t adler32(uint32_t adler, const uint8_t* data, size_t size) {
    if (size == 0) return adler;
    return uint32_t(::adler32_z(adler, data, size));
}

}  // namespace host
