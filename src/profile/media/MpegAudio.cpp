/*
 * Decodes MPEG audio to signed 16-bit PCM with mpg123, which pulls compressed bytes from the
 * caller's InputStream through callbacks. A first decoder is opened briefly to learn the rate and
 * channel count; the source then goes back to its mark, and a second decoder, fixed to the
 * requested format, reads the same bytes again. Both move the same source position, so the first
 * must be finished before the reset.
 */
#include "profile/media/MpegAudio.h"

#include <mpg123.h>

#include <bit>
#include <cstring>
#include <mutex>

namespace media {
namespace {

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// mpg123 reads through the caller's stream; the stream is not seekable to
// the decoder, so it never looks ahead beyond what it decodes.
// A failing read is a read error to the decoder: exceptions must not cross
// its C frames.
mpg123_ssize_t readSource(void* handle, void* buf, size_t len) {
    auto* in = static_cast<InputStream*>(handle);
    try {
        // The cap of 1 << 20 (1048576) bytes keeps the size_t length within int.
        int n = in->read(static_cast<uint8_t*>(buf), int(std::min<size_t>(len, 1 << 20)));
        // A negative count is the stream's end, which mpg123 expects as 0.
        return n < 0 ? 0 : n;
    } catch (...) {
        return -1;
    }
}

off_t seekSource(void*, off_t, int) { return -1; }

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder reading `source` that gives signed 16-bit samples only, in the
// given format when one is given.
Handle openDecoder(InputStream& source, const AudioFormat* format) {
    initLibrary();
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) throw UnsupportedAudioFileException(std::string("MPEG decoder not available: ") + mpg123_plain_strerror(err));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears mpg123's default output formats, so that no encoding but the 16-bit one enabled below
    // can be chosen.
    mpg123_format_none(h.get());
    if (format) {
        if (mpg123_format(h.get(), format->sampleRate, format->channels == 1 ? MPG123_MONO : MPG123_STEREO,
                          MPG123_ENC_SIGNED_16) != MPG123_OK) {
            throw UnsupportedAudioFileException("no conversion to " + std::to_string(format->sampleRate) + " Hz, " +
                                                std::to_string(format->channels) + " channels PCM");
        }
    } else {
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i) {
            mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
    }
    if (mpg123_replace_reader_handle(h.get(), readSource, seekSource, nullptr) != MPG123_OK ||
        mpg123_open_handle(h.get(), &source) != MPG123_OK) {
        throw UnsupportedAudioFileException(std::string("MPEG decoder: ") + mpg123_strerror(h.get()));
    }
    return h;
}

}  // namespace

std::shared_ptr<AudioInputStream> AudioInputStream::open(std::shared_ptr<InputStream> source) {
    AudioFormat format;
    {
        Handle h = openDecoder(*source, nullptr);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
            throw UnsupportedAudioFileException("could not get audio input stream from input stream");
        }
        format.sampleRate = int(rate);
        format.channels = channels;
    }
    source->reset();
    return std::shared_ptr<AudioInputStream>(new AudioInputStream(std::move(source), format));
}

struct DecodedAudioStream::Decoder {
    Handle handle;
    bool ended = false;
};

DecodedAudioStream::DecodedAudioStream(std::shared_ptr<AudioInputStream> in, const AudioFormat& format)
    : in_(std::move(in)), format_(format), decoder_(std::make_unique<Decoder>()) {
    // The decoder holds a plain pointer to this source. in_ keeps the source alive and, being
    // declared before decoder_, is destroyed after it.
    decoder_->handle = openDecoder(in_->source(), &format);
}

DecodedAudioStream::~DecodedAudioStream() = default;

int DecodedAudioStream::read(uint8_t* buf, int len) {
    if (decoder_->ended) return -1;
    const int frame = format_.frameSize();
    // Trims to whole frames: with 4-byte frames, 1023 becomes 1020. Before the end, a request
    // below one frame returns 0, not -1.
    len -= len % frame;
    int done = 0;
    while (done < len) {
        size_t got = 0;
        int r = mpg123_read(decoder_->handle.get(), buf + done, size_t(len - done), &got);
        // Counted before the result is examined, because the call that reports the end may also
        // deliver samples.
        done += int(got);
        // mpg123 announces the output format with MPG123_NEW_FORMAT, possibly without samples, so
        // this is no error.
        if (r == MPG123_OK || r == MPG123_NEW_FORMAT) continue;
        if (r == MPG123_DONE || r == MPG123_NEED_MORE) {
            decoder_->ended = true;
            break;
        }
        throw lang::IOException(std::string("MPEG decoding failed: ") + mpg123_strerror(decoder_->handle.get()));
    }
    // mpg123 writes samples in the host's byte order, while callers are promised little-endian.
    if constexpr (std::endian::native == std::endian::big) {
        for (int i = 0; i + 1 < done; i += 2) std::swap(buf[i], buf[i + 1]);
    }
    if (done == 0 && decoder_->ended) return -1;
    return done;
}

}  // namespace media
