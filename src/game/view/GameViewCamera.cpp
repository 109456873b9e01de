#include <algorithm>

#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"

namespace view {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;
using world::EntityPool;
using world::GameWorld;

namespace {

constexpr int32_t BANNER_SPARKLE = 23;
constexpr int32_t BANNER_SPARKS_EVERY = 100;
constexpr int32_t PUFF = 5, FLASH = 6, RING_SPARKLE = 16, COLOUR_SHARD = 9;
constexpr int32_t MODE_STAGE_CLEARED_SPARKLES_MS = 2500;

int32_t magnitude(int32_t v) { return v < 0 ? lang::wneg(v) : v; }

}  // namespace

void GameView::setScroll(int32_t x) {
    scrollCentreX = shl(x, 16);
    scrollCentreY = 0;
    scrollX = x;
    scrollY = 0;
}

void GameView::setCameraTarget(int32_t x, int32_t y) {
    aimTargetX = shl(x, 16);
    aimTargetY = shl(y, 16);
}

void GameView::setCameraGoal(int32_t x, int32_t y) {
    cameraGoalX = shl(x, 16);
    cameraGoalY = shl(y, 16);
}

void GameView::centreCamera() {
    cameraPosX = shl(400, 16);
    cameraPosY = shl(300, 16);
}

void GameView::setCameraPos(int32_t x) {
    cameraPosX = shl(x, 16);
    cameraPosY = shl(600, 16);
}

void GameView::followCamera(int32_t dt) {
    follow(cameraPosX, cameraPosY, cameraGoalX, cameraGoalY, dt);
    cameraX = sar(cameraPosX, 16);
    cameraY = sar(cameraPosY, 16);
}

void GameView::follow(int32_t& qx, int32_t& qy, int32_t tx, int32_t ty, int32_t dt) const {
    const int32_t dx = wsub(tx, qx), dy = wsub(ty, qy);
    // Less than a level pixel away on both axes: no move.
    if (sar(dx, 16) == 0 && sar(dy, 16) == 0) return;
    const int32_t d = GameWorld::approxDistance(sar(dx, 16), sar(dy, 16));
    const int32_t u = div32(65536, d);
    const int32_t sx = div32(wmul(GameWorld::fixedMul(dx, u), cameraSpeed), 1000);
    const int32_t sy = div32(wmul(GameWorld::fixedMul(dy, u), cameraSpeed), 1000);
    qx = wadd(qx, wmul(dt, sx));
    qy = wadd(qy, wmul(dt, sy));
    // Snap onto the target once the position passes it on the axis of the
    // larger step (y on a tie), instead of swinging about it.
    const bool onX = magnitude(sx) > magnitude(sy);
    const int32_t step = onX ? sx : sy;
    const int32_t q = onX ? qx : qy, t = onX ? tx : ty;
    if ((step > 0 && q >= t) || (step < 0 && q <= t)) {
        qx = tx;
        qy = ty;
    }
}

void GameView::setViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
    boundsX = wmul(x, 2);
    boundsY = wmul(y, 2);
    boundsW = wmul(w, 2);
    boundsH = wmul(h, 2);
}

void GameView::startShake() { shakeTimer = SHAKE_MS; }

void GameView::setCameraSpeed(int32_t speed) { cameraSpeed = speed; }

void GameView::bumpImpactTimer() {
    impactTimer = impactTimer < 0 ? IMPACT_STEP : std::min(wadd(impactTimer, IMPACT_STEP), IMPACT_MAX);
}

void GameView::resetViewTimers() {
    animClock = 0;
    viewClock = 0;
    impactTimer = IMPACT_AT_START;
    nextSparkleTime = -2147483647;
    messageTimer = 0;
}

void GameView::updateView(int32_t dt) {
    const int32_t mode = GameWorld::gameMode;
    // 1. Clocks.
    viewClock = wadd(viewClock, dt);
    impactTimer = wsub(impactTimer, dt);
    sceneClock = wadd(sceneClock, dt);

    // 2. The shake: a random vertical offset while it runs.
    shakeTimer = std::max(wsub(shakeTimer, dt), 0);
    slideOffsetY = 0;
    if (shakeTimer > 0) slideOffsetY = (randomBelow(12) - 6) * 2;

    // 3. Clocks by game mode; mode 4 runs them at twice the frame time.
    if (mode == 0 || mode == 3 || mode == 4) {
        animClock = wadd(animClock, dt);
        overlayTimer = wadd(overlayTimer, dt);
    } else if (mode == 1) {
        animClock = wsub(animClock, dt);
        advanceSprite(failCueSprite, dt);
    }
    if (mode == 2 || mode == 4) {
        animClock = wadd(animClock, dt);
        overlayTimer = wadd(overlayTimer, dt);
    }
    // Unscaled sparkles stand on the screen: spawned over the visible view,
    // so that they cover it whatever the level's size.
    if (mode == 2 || (mode == 4 && GameWorld::modeTimer < MODE_STAGE_CLEARED_SPARKLES_MS))
        spawnAmbientEffects(dt, viewWidth, viewHeight);

    // 4. Orbs and the banner, whose sparkles rise from the screen centre
    // by up to two text lines while it runs out.
    if (mode != 1) {
        for (const Sprite& orb : orbSprites) advanceSprite(orb, dt);
        bannerTimer = std::max(wsub(bannerTimer, dt), 0);
        if (mode == 0 && bannerTimer > 0) {
            bannerSparkClock = wadd(bannerSparkClock, dt);
            if (bannerSparkClock > BANNER_SPARKS_EVERY) {
                bannerSparkClock = 0;
                const int32_t h = GameWorld::mainFont ? GameWorld::mainFont->getHeight() : 0;
                const int32_t x = viewWidth / 4 + randomBelow(viewWidth / 2);
                const int32_t y = wsub(viewHeight / 2, div32(wmul(wsub(5000, wmul(2, bannerTimer)), h), BANNER_MS));
                spawnEffects(BANNER_SPARKLE, x, y, 2, 1, false);
            }
        }
    }

    // 5. The effects, in every mode.
    updateEffects(dt);

    // 6. The scroll camera follows the aim target.
    follow(scrollCentreX, scrollCentreY, aimTargetX, aimTargetY, dt);
    scrollX = wsub(toViewPixels(sar(scrollCentreX, 16)), viewWidth / 2);
    scrollY = wsub(toViewPixels(sar(scrollCentreY, 16)), viewHeight / 2);

    // 7. Inside the level's bounds, except while the intro camera looks
    // around (modes 3 and 5); a narrow or low level is centred.
    if (mode == 0 || mode == 1 || mode == 2 || mode == 4) {
        if (boundsY > scrollY)
            scrollY = boundsY;
        else if (wadd(scrollY, viewHeight) > wadd(boundsY, boundsH))
            scrollY = wsub(wadd(boundsY, boundsH), viewHeight);
        if (boundsX > scrollX)
            scrollX = boundsX;
        else if (wadd(scrollX, viewWidth) > wadd(boundsX, boundsW))
            scrollX = wsub(wadd(boundsX, boundsW), viewWidth);
        if (viewWidth >= boundsW) scrollX = wadd(boundsX, sar(wsub(boundsW, viewWidth), 1));
        if (boundsH < viewHeight) scrollY = wadd(boundsY, sar(wsub(boundsH, viewHeight), 1));
    }

    // 8. The background camera.
    followCamera(dt);

    // 9. Power-up sparkles.
    if (mode == 0) updatePowerUpSparkles(dt);

    // 10. The level's decoration sprites.
    advanceDecorations(dt);
}

void GameView::updatePowerUpSparkles(int32_t dt) {
    const int32_t armed = GameWorld::armedPowerUp, active = GameWorld::activePowerUp;
    if (armed == GameWorld::NO_POWER_UP && active == GameWorld::NO_POWER_UP) return;
    const world::Entity* shot = EntityPool::resolve(GameWorld::projectile);
    if (!shot) return;
    viewCounter = wadd(viewCounter, dt);
    int32_t px = sar(shot->x, 16), py = sar(shot->y, 16);
    if (armed != GameWorld::NO_POWER_UP) {
        px = GameWorld::launcherPosX;
        py = GameWorld::launcherPosY;
    }
    auto spawn = [&](int32_t kindWord, int32_t x, int32_t y) { spawnEffects(kindWord, x, y, 3, 1, true); };

    if ((armed == GameWorld::POWER_UP_PIERCING || active == GameWorld::POWER_UP_PIERCING) && viewCounter >= 50) {
        viewCounter = 0;
        spawn(PUFF, px, py);
        spawn(FLASH, px, py);
    }
    if (active == GameWorld::POWER_UP_BURST && viewCounter >= 50) {
        if (GameWorld::burstDone == 0) {
            viewCounter = 0;
            spawn(RING_SPARKLE, px, py);
        } else if (GameWorld::burstDone == 1) {
            // Three points 120 degrees apart round the burst centre, moving
            // outward as the power-up clock runs.
            viewCounter = 0;
            for (int32_t k = 0; k < 3; ++k)
                spawn(RING_SPARKLE, sar(GameWorld::burstPointX(k), 16), sar(GameWorld::burstPointY(k), 16));
        }
    }
    int32_t c = 0;
    if (armed == GameWorld::POWER_UP_PAINT)
        c = GameWorld::powerUpColour;
    else if (active == GameWorld::POWER_UP_PAINT)
        c = GameWorld::pulseClock;
    else
        return;
    // Guarded: a colour outside 1..6 has no icon to advance.
    if (c >= 1 && size_t(c) <= colourIcons.size()) advanceSprite(colourIcons[size_t(c - 1)], dt);
    if (viewCounter >= 100) {
        viewCounter = 0;
        spawn(COLOUR_SHARD | shl(c, 8), px, py);
    }
}

void GameView::advanceDecorations(int32_t dt) {
    // Guarded: another world's sets are absent; the frame helpers skip them.
    auto all = [&](const auto& sprites) {
        for (const Sprite& s : sprites) advanceSprite(s, dt);
    };
    switch (GameWorld::levelMode) {
        case 8:
            all(mode8Sprites);
            break;
        case 9:
            for (const Sprite* s : {&markerEven, &markerOdd, &markerBase}) advanceSprite(*s, dt);
            if (GameWorld::hasActiveTrackers())
                for (const Sprite* s : {&markerHighlightA, &markerHighlightB}) advanceSprite(*s, dt);
            break;
        case 10:
            all(mode10Sprites);
            break;
        case 12:
            all(mode12Sprites);
            break;
        default:
            break;
    }
}

}  // namespace view
