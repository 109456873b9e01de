// Paces a window's presentations to the display's refresh. A renderer made
// with vsync paces itself and is trusted until it presents at more than
// twice the refresh rate (a driver that accepts vsync and ignores it, as a
// virtual display does); from then on, and always without vsync, each
// presentation is due one refresh period after the one before. A request
// left out because the picture did not change waits the period too. Times are
// microseconds of a monotonic clock; the owner waits, never spins.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

namespace host {

// A renderer for window with vsync where the driver offers it (accelerated
// first, then software), else without; null when none can be made.
SDL_Renderer* createPacedRenderer(SDL_Window* window);

class PresentPacer {
public:
    static constexpr int DEFAULT_REFRESH_HZ = 60;
    // Presentations in one look at whether vsync holds them back.
    static constexpr int VSYNC_CHECK_FRAMES = 15;

    // A new renderer or display mode. refreshHz <= 0: the display reports
    // none, DEFAULT_REFRESH_HZ is taken.
    void reset(int refreshHz, bool vsync);
    // The same for renderer's vsync and the refresh rate of window's display.
    void reset(SDL_Window* window, SDL_Renderer* renderer);
    // Microseconds until the next presentation is due; 0 once it is.
    int64_t microsUntilDue(int64_t nowMicros) const;
    // The same in whole milliseconds, rounded up, for millisecond waits.
    int millisUntilDue(int64_t nowMicros) const;
    // Records a frame's presentation made at nowMicros.
    void presented(int64_t nowMicros);
    // Records a requested presentation that showed nothing new and so was
    // left out at nowMicros: no vsync waited for it, so the next one is due
    // a refresh period later whatever the renderer does.
    void skipped(int64_t nowMicros);

    bool pacing() const { return pacing_; }
    int64_t periodMicros() const { return period_; }
    static int64_t nowMicros();

private:
    void schedule(int64_t nowMicros);

    int64_t period_ = 1'000'000 / DEFAULT_REFRESH_HZ;
    bool pacing_ = true;
    bool heldByTime_ = false;  // the last request was skipped
    bool started_ = false;
    int64_t due_ = 0;
    int checked_ = 0;
    int64_t checkStart_ = 0;
};

}  // namespace host
