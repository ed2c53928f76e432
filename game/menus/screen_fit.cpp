/*
 * Sizes the view from the screen's pixels first, then sorts the camera's aspect into a case.
 */
#include "game/menus/screen_fit.h"

#include <cmath>

#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {
// The view always spans this many world units across.
constexpr float kViewWidth = 14.3162f;
}  // namespace

AspectCase fitScreen(Screen& screen, Camera& camera, CanvasScaler& scaler, float& unitsPerPixel,
                     float& desiredHalfHeight) {
    // At 1280 x 720 this gives about 0.01118 units per pixel and a half-height of about 4.03.
    unitsPerPixel = kViewWidth / static_cast<float>(screen.width());
    desiredHalfHeight = unitsPerPixel * 0.5f * static_cast<float>(screen.height());
    camera.halfHeight = desiredHalfHeight;

    const float a = camera.aspect;
    if (!std::isfinite(a)) return AspectCase::Other;
    // 16:9 is about 1.78 and floors to 1; 19.5:9 is about 2.17 and floors to 2.
    const float whole = std::floor(a);
    AspectCase c = AspectCase::Other;
    if (whole == 1.0f) {
        screen.requestResolution(1280, 720, true);
        c = AspectCase::Normal;
    } else if (whole == 2.0f) {
        screen.requestResolution(1280, 640, true);
        c = AspectCase::Long;
    } else {
        // Leaves before the scaler is touched, so it keeps its earlier settings.
        return AspectCase::Other;
    }
    scaler.referenceResolution = {800, 600};
    scaler.match = 0;
    return c;
}

}  // namespace quorest::game
