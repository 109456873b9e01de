/*
 * Keeps one due time that presented and skipped both move on through schedule, and that callers
 * ask for before presenting. While vsync is relied on, presented also times runs of frames and
 * switches pacing on for good, until the next reset, when they come too fast.
 */
#include "host/PresentPacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace host {

void PresentPacer::reset(int refreshHz, bool vsync) {
    period_ = 1'000'000 / (refreshHz > 0 ? refreshHz : DEFAULT_REFRESH_HZ);
    pacing_ = !vsync;
    started_ = false;
    heldByTime_ = false;
    checked_ = 0;
}

int64_t PresentPacer::microsUntilDue(int64_t nowMicros) const {
    if ((!pacing_ && !heldByTime_) || !started_ || nowMicros >= due_) return 0;
    return due_ - nowMicros;
}

int PresentPacer::millisUntilDue(int64_t nowMicros) const {
    // Rounding up keeps a 1 microsecond remainder from becoming a zero wait, which would make the
    // caller's loop spin.
    return int((microsUntilDue(nowMicros) + 999) / 1000);
}

void PresentPacer::schedule(int64_t nowMicros) {
    // A presentation a whole period late starts the schedule again, so that
    // a slow stretch is not made up by a burst.
    if (!started_ || nowMicros >= due_ + period_) {
        due_ = nowMicros + period_;
        started_ = true;
    } else {
        // Counting from the old due time keeps small delays from adding up: at 60 Hz, due 16666
        // and presented at 18000 gives 33332, not 34666.
        due_ += period_;
    }
}

void PresentPacer::skipped(int64_t nowMicros) {
    schedule(nowMicros);
    heldByTime_ = true;
    checked_ = 0;  // the vsync look counts only presentations in a row
}

void PresentPacer::presented(int64_t nowMicros) {
    schedule(nowMicros);
    heldByTime_ = false;
    if (pacing_) return;
    if (checked_ == 0) checkStart_ = nowMicros;
    if (++checked_ <= VSYNC_CHECK_FRAMES) return;
    // The 16th presentation closes 15 intervals. At 60 Hz the period is 16666, so less than 124995
    // microseconds for all of them means vsync holds nothing back.
    if (nowMicros - checkStart_ < VSYNC_CHECK_FRAMES * period_ / 2) pacing_ = true;
    checked_ = 0;
}

SDL_Renderer* createPacedRenderer(SDL_Window* window) {
    for (uint32_t kind : {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE}) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC)) return r;
    }
    for (uint32_t kind : {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE}) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, kind)) return r;
    }
    return nullptr;
}

void PresentPacer::reset( SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const bool vsync = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode{};
    int refresh = 0;
    if (window && SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0) {
        refresh = mode.refresh_rate;
    }
    reset(refresh, vsync);
}

int64_t PresentPacer::nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace host
