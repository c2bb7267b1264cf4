/*
 * Keeps the shared list of enabled cameras and the shared screen size, and converts points between
 * world, viewport and pixel space. Pixel conversions go through pixelRect and then lean on the
 * viewport ones. The way out uses the view and projection matrices, while the way back solves the
 * same perspective by hand, so both must keep the same field of view limits and aspect. Nothing is
 * cached: each call reads the transform and fields afresh.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
Vec2 g_screen{1080, 1920};

// The camera's placement without scale: view space is metres.
Mat4 CameraToWorld(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}
}  // namespace

Camera::~Camera() {
    // Repeats the removal in OnDisable so the list cannot keep a dangling pointer; erasing an
    // absent camera does nothing.
    std::erase(Cameras(), this);
}

void Camera::OnEnable() {
    // A repeated enable keeps the camera's place; enabling after a disable puts it last.
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end())
        Cameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::SetScreenSize(int width, int height) {
    g_screen = Vec2(std::max(width, 1), std::max(height, 1));
}
Vec2 Camera::screenSize() {
    return g_screen;
}

Vec2 Camera::targetSize() const {
    if (targetTexture) return Vec2(targetTexture->width(), targetTexture->height());
    return g_screen;
}

Rect Camera::pixelRect() const {
    Vec2 size = targetSize();
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
          y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    Rect r;
    r.x = std::round(x0 * size.x);
    r.y = std::round(y0 * size.y);
    // Rounding edges rather than widths makes neighbours meet: on a 101 pixel target, halves split
    // at 50.5, rounded to 51, giving widths 51 and 50.
    r.width = std::max(0.0f, std::round(x1 * size.x) - r.x);
    r.height = std::max(0.0f, std::round(y1 * size.y) - r.y);
    return r;
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(CameraToWorld(*transform()));
}

Mat4 Camera::projectionMatrix() const {
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n * 1.0001f);
    return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // Only a w near zero is replaced, which avoids dividing by zero in the camera's own plane;
    // negative w behind the camera is kept.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad * 0.5f);
    float z = viewport.z;
    // With a 60 degree field of view, viewport y = 1 at z = 10 gives 10 * tan(30°), about 5.77 m
    // up.
    Vec3 view{(viewport.x * 2 - 1) * z * tanHalf * aspect(), (viewport.y * 2 - 1) * z * tanHalf, z};
    return Vec3(CameraToWorld(*transform()) * Vec4(view, 1));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Rect r = pixelRect();
    // A viewport with no width or height maps to its centre instead of dividing by zero.
    Vec3 vp{r.width > 0 ? (screen.x - r.x) / r.width : 0.5f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.5f, screen.z};
    return ViewportToWorldPoint(vp);
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    // The positive minimum distance keeps this point off the eye, so the direction below has a
    // length to normalise.
    Vec3 onNear =
        ViewportToWorldPoint(Vec3(viewport.x, viewport.y, std::max(nearClipPlane, 1e-4f)));
    Vec3 eye = transform()->position();
    return {onNear, glm::normalize(onNear - eye)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    Rect r = pixelRect();
    Vec3 vp{r.width > 0 ? (screen.x - r.x) / r.width : 0.5f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.5f, 0};
    return ViewportPointToRay(vp);
}

}  // namespace engine
