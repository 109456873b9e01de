// MPEG audio (MPEG-1, 2 and 2.5, Layers I to III, constant or variable bit
// rate) as the sampled-audio system offers it: an encoded stream that
// reports its format, and a decoding stream over it that yields 16-bit
// signed little-endian PCM at the source's rate and channel count.
#pragma once

#include <memory>

#include "profile/media/AudioOutput.h"
#include "profile/media/InputStream.h"

namespace media {

class UnsupportedAudioFileException : public lang::Exception {
public:
    using lang::Exception::Exception;
};

// The encoded stream over the caller's stream. The caller marks the source
// before open(); open() reads the first frames to learn the format and
// returns the source to its mark.
class AudioInputStream {
public:
    // UnsupportedAudioFileException when the bytes are not MPEG audio;
    // IOException when the source cannot return to its mark.
    static std::shared_ptr<AudioInputStream> open(std::shared_ptr<InputStream> source);

    const AudioFormat& getFormat() const { return format_; }
    bool markSupported() const { return source_->markSupported(); }
    void reset() { source_->reset(); }
    InputStream& source() { return *source_; }

private:
    AudioInputStream(std::shared_ptr<InputStream> source, AudioFormat format)
        : source_(std::move(source)), format_(format) {}

    std::shared_ptr<InputStream> source_;
    AudioFormat format_;
};

// PCM decoded from an AudioInputStream, from its position at construction.
// Decodes only what each read asks for. Not for use by two threads at once.
class DecodedAudioStream {
public:
    // UnsupportedAudioFileException when the decoder cannot produce `format`.
    DecodedAudioStream(std::shared_ptr<AudioInputStream> in, const AudioFormat& format);
    ~DecodedAudioStream();
    DecodedAudioStream(const DecodedAudioStream&) = delete;
    DecodedAudioStream& operator=(const DecodedAudioStream&) = delete;

    // Reads up to len bytes of PCM (whole frames); -1 at the end. An
    // IOException when the decoder fails.
    int read(uint8_t* buf, int len);

private:
    struct Decoder;
    std::shared_ptr<AudioInputStream> in_;
    AudioFormat format_;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace media
