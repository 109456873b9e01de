// Short MPEG audio, made with sox (a tone) and lame (the encoding).
#pragma once

#include <cstdint>
#include <string>

#include "lang/Lang.h"

namespace content {

struct Tone {
    double hertz = 440;
    int32_t millis = 200;
    const char* shape = "sine";  // a sox synth shape: sine, square, triangle, sawtooth
};

// An MPEG-1 Layer III stream of the tone, mono, 22050 Hz. lang::IOException
// when sox or lame fail.
lang::Bytes mpegTone(const Tone& tone);

// True when bytes begin with an MPEG audio frame header.
bool startsWithMpegFrame(const lang::Bytes& bytes);

}  // namespace content
