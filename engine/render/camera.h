#pragma once
// Camera: draws the layers of its culling mask into the screen (or a render texture), looking
// along its transform's +Z (left-handed view), after the cameras of lower depth.
//
// Screen points are pixels from the bottom-left of the camera's target (the window's drawable,
// or its render texture); viewport points run 0..1 over the camera's viewport rectangle. The z
// of a screen or viewport point is the distance in metres in front of the camera.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  ///< clear colour to backgroundColor and depth
    Depth,       ///< keep what earlier cameras drew, clear depth: this camera draws over them
    Nothing,     ///< clear nothing
};

class Camera : public Component {
public:
    ~Camera() override;

    /// Vertical field of view in degrees. [Limit: 0.01 .. 179] = 60
    float fieldOfView = 60;
    /// Near and far clipping distances in metres. [Limit: 0 < near < far] = 0.3, 1000
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Colour of a SolidColor clear (RGBA in [0, 1]). = a light sky blue
    Vec4 backgroundColor{0.58f, 0.76f, 0.92f, 1};
    /// Bit i draws objects on layer i. = every layer
    uint32_t cullingMask = 0xFFFFFFFFu;
    /// Cameras draw in increasing depth; equal depths keep their enable order. = 0
    float depth = 0;
    /// Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Part of the target drawn into, as fractions (x, y from the bottom-left). = whole target
    Rect rect{0, 0, 1, 1};
    /// The part of the viewport that can be seen, in pixels of the target (from the
    /// bottom-left), when something drawn over the camera hides the rest (a scope's opaque
    /// mask): objects are culled to it and shaded only inside it, while the clear still covers
    /// the whole viewport and the projection stays the viewport's, so what shows inside is the
    /// same picture. Empty (no width or height): the whole viewport. = empty
    Rect visibleRect{0, 0, 0, 0};

    /// Target size in pixels (the render texture's, else the screen's).
    Vec2 targetSize() const;
    /// The viewport in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }
    float aspect() const;

    /// World → view space (view space: +Z forward, +Y up, +X right, no scale).
    Mat4 worldToCameraMatrix() const;
    /// View space → clip space for GL (depth -1 at near, +1 at far).
    Mat4 projectionMatrix() const;

    /// Pixel position (from the bottom-left of the target) of a world point; z = distance in
    /// front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The world point at pixel (x, y) and z metres in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The world point at viewport (x, y) in 0..1 and z metres in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    /// The ray from the camera through a pixel (z of the point is ignored). The origin lies on
    /// the near plane.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
    Ray ViewportPointToRay(const Vec3& viewport) const;

    /// The camera tagged "MainCamera" that is enabled, else the first enabled camera; null when
    /// none.
    static Camera* main();
    /// Every enabled camera in an active object, in enable order.
    static const std::vector<Camera*>& allCameras();

    /// Pixel size of the screen used by cameras without a target; the renderer keeps it at
    /// the drawable size. = 1080 × 1920 until a renderer sets it.
    static void SetScreenSize(int width, int height);
    static Vec2 screenSize();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
