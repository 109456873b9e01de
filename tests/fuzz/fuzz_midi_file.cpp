// Bytes that pass the MIDI file check must be safe for the synthesizer's
// reader: they are played for a moment on a FluidSynth player.
#include <fluidsynth.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "profile/media/MidiSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One synthesizer serves all inputs, so each run has to leave it reset for the next.
    static fluid_synth_t* synth = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        fluid_settings_t* settings = new_fluid_settings();
        // Playback advances with the samples rendered below, not with a clock, so an input plays
        // the same way each time.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        return new_fluid_synth(settings);
    }();
    lang::Bytes bytes(data, data + size);
    media::Sequence sequence;
    try {
        sequence = media::Sequence::read(bytes);
    } catch (const media::InvalidMidiDataException&) {
        return 0;
    }
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add_mem(player, sequence.bytes().data(), sequence.bytes().size());
    fluid_player_play(player);
    std::vector<int16_t> buf(2 * 256);
    // At most 64 blocks of 256 frames, 16384 in all, bound the time an endless or very long
    // sequence can take.
    for (int i = 0; i < 64 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++i) {
        // Left starts at 0 and right at 1, both with stride 2: frame 255 fills the last slots, 510
        // and 511.
        fluid_synth_write_s16(synth, 256, buf.data(), 0, 2, buf.data(), 1, 2);
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return 0;
}
