#include <algorithm>

#include "game/view/GameView.h"
#include "game/world/GameWorld.h"

namespace view {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wneg;
using lang::wsub;
using world::GameWorld;

namespace {

constexpr int32_t TURN = 512;
constexpr int32_t RING_SPEED = 12000;  // 1/65536 of a 512th per ms
constexpr int32_t SLIDE_SPEED = 3000;  // 1/65536 pixel per ms
constexpr int32_t WOBBLE = 8;
constexpr int32_t STRIP_MOVE_MS = 4000, NOTICE_MS = 5000;

int32_t random(int32_t n) { return GameWorld::nextRandom24() % n; }

}  // namespace

void GameView::updateAmbientParticles() {
    const int32_t c = GameWorld::cos512(backdropAngle), s = GameWorld::sin512(backdropAngle);
    const int32_t t = GameWorld::sin512(10), u = GameWorld::sin512(138);
    const int32_t count = std::min<int32_t>(backdropCount, int32_t(backdropParticles.size()));
    if (int32_t(backdropOrder.size()) < count) backdropOrder.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto& item = backdropParticles[size_t(i)];
        const int32_t j = GameWorld::panelState == 3 ? random(10) - 5 : 0;
        const int32_t x = item[ITEM_U], z = item[ITEM_W];
        const int32_t xr = shl(sar(wadd(wmul(x, c), wmul(z, s)), 12), 12);
        const int32_t zr = sar(wadd(wmul(wneg(x), s), wmul(z, c)), 12);
        const int32_t yr = wsub(wneg(wmul(t, zr)), shl(backdropCameraY, 12));
        const int32_t d = wsub(wmul(zr, u), shl(backdropCameraZ, 12));
        // The camera terms keep the depth positive for every item of the
        // map. Guarded: a camera moved onto the island, which would put an
        // item at depth 0, projects it onto the centre instead of dividing.
        const int32_t sx = d == 0 ? viewWidth / 2 : wadd(div32(wmul(xr, 256), d), viewWidth / 2);
        const int32_t sy = d == 0 ? 2 * viewHeight / 5 : wadd(wadd(div32(wmul(yr, 256), d), 2 * viewHeight / 5), j);
        projectionScratch[0] = sx;
        projectionScratch[1] = sy;
        projectionScratch[2] = d;
        item[ITEM_SCREEN_X] = sx;
        item[ITEM_SCREEN_Y] = wsub(sy, sar(slideOffsetY, 16));
        item[ITEM_DEPTH] = d;
        backdropOrder[size_t(i)] = i;
    }
    // Farthest first; an insertion sort keeps equal depths in index order.
    for (int32_t i = 1; i < count; ++i) {
        const int32_t p = backdropOrder[size_t(i)];
        const int32_t depth = backdropParticles[size_t(p)][ITEM_DEPTH];
        int32_t k = i - 1;
        while (k >= 0 && backdropParticles[size_t(backdropOrder[size_t(k)])][ITEM_DEPTH] < depth) {
            backdropOrder[size_t(k + 1)] = backdropOrder[size_t(k)];
            --k;
        }
        backdropOrder[size_t(k + 1)] = p;
    }
}

void GameView::turnRing(int32_t target, int32_t dt) {
    ringTarget = target;
    const int32_t a = sar(ringTurn, 16);
    // The shorter way round; a turn of 256..306 toward 0 goes the long way,
    // which the strip's 300 ms slide never leaves it at.
    int32_t goal = target;
    if (std::abs(int64_t(target) - a) >= TURN / 2) goal = a < 307 ? target - TURN : target + TURN;
    const int64_t to = int64_t(goal) << 16;
    const int64_t step = int64_t(RING_SPEED) * std::max(dt, 0);
    int64_t turn = ringTurn;
    turn = turn < to ? std::min(turn + step, to) : std::max(turn - step, to);
    // Reduced modulo a whole turn, keeping its sign.
    ringTurn = int32_t(turn % (int64_t(TURN) << 16));
}

void GameView::updateResultEffects(int32_t dt) {
    const int32_t panel = GameWorld::panelState;
    updateEffects(dt);
    if ((panel == 5 && GameWorld::noticeClock < 3333) || (panel == 2 && GameWorld::stripTransitionTime < 2000) ||
        panel == 3)
        spawnAmbientEffects(dt, viewWidth, viewHeight / 2);

    slideOffsetY = std::min(wadd(slideOffsetY, wmul(SLIDE_SPEED, dt)), 0);
    overlayTimer = wadd(overlayTimer, dt);
    animClock = wadd(animClock, dt);
    if (panelTimer > 0)
        panelTimer = std::max(wsub(panelTimer, dt), 0);
    else if (panelTimer < 0)
        panelTimer = std::min(wadd(panelTimer, dt), 0);

    turnRing(GameWorld::currentWorld * TURN / WORLDS, dt);
    backdropTime = wadd(backdropTime, dt);
    backdropAngle = wadd(sar(ringTurn, 16), sar(GameWorld::sin512((backdropTime >> 4) & 511) * WOBBLE, 12));

    if (panel == 3)
        backdropAngle = wadd((GameWorld::currentWorld - 1) * TURN / WORLDS,
                             div32(div32(wmul(GameWorld::stripTransitionTime, TURN), WORLDS), STRIP_MOVE_MS));
    if (panel == 5) {
        const int32_t notice = GameWorld::noticeClock;
        backdropAngle = wadd(div32(wmul(notice, 256), NOTICE_MS), 256);
        slideOffsetY = shl(div32(wmul(-2 * viewHeight / 5, wsub(NOTICE_MS, notice)), NOTICE_MS), 16);
    }
    updateAmbientParticles();
}

}  // namespace view
