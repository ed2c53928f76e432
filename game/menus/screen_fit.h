#pragma once
// Screen fitting shared by the title sequence and the menu page: the camera
// always shows 14.3162 world units across, and the whole part of its aspect
// ratio picks a resolution request and the canvas scaling.
namespace quorest {
struct Camera;
struct CanvasScaler;
class Screen;
}  // namespace quorest

namespace quorest::game {

// Which aspect case the screen fell into.
enum class AspectCase {
    Other,   // whole part neither 1 nor 2 (or not finite): nothing requested
    Normal,  // whole part 1 (4:3 up to 16:9 and a bit more): 1280 x 720
    Long,    // whole part 2 (19.5:9 and such): 1280 x 640
};

// Sets unitsPerPixel and desiredHalfHeight, the camera's half-height and, for
// the two known aspect cases, the resolution request (full screen) and the
// canvas scaler (reference 800 x 600, matching width).
AspectCase fitScreen(Screen& screen, Camera& camera, CanvasScaler& scaler, float& unitsPerPixel,
                     float& desiredHalfHeight);

}  // namespace quorest::game
