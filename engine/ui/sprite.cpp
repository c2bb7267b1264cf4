/*
 * Cuts a rectangle out of a texture and derives the texture coordinates and native size that
 * drawing needs. Both Create overloads end in the one taking a rectangle, which brings its input
 * into range so that the later divisions and the border layout hold. The registered loader feeds
 * the same path from PNG files, with no borders and 100 pixels per unit.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/res/res.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec4 border,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) return nullptr;
    Rect r{0, 0, float(texture->width()), float(texture->height())};
    return Create(std::move(texture), r, border, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec4 border,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    const float tw = float(texture->width()), th = float(texture->height());
    rect.x = std::clamp(rect.x, 0.0f, tw);
    rect.y = std::clamp(rect.y, 0.0f, th);
    // The origin is clamped first because the size limit depends on it: in a texture 100 wide, x
    // 80 and width 50 become width 20.
    rect.width = std::clamp(rect.width, 0.0f, tw - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, th - rect.y);
    s->texture = std::move(texture);
    s->rect = rect;
    // Borders cannot overlap: each pair is limited to the rectangle's size.
    border = glm::max(border, Vec4(0));
    // Both borders shrink by one factor, keeping their proportion: 30 + 50 in a width of 40 gives
    // k = 0.5, so 15 and 25. The sum is above zero here, so the division is defined.
    if (border.x + border.z > rect.width) {
        float k = rect.width / (border.x + border.z);
        border.x *= k;
        border.z *= k;
    }
    if (border.y + border.w > rect.height) {
        float k = rect.height / (border.y + border.w);
        border.y *= k;
        border.w *= k;
    }
    s->border = border;
    // Written as a negated test so that NaN is replaced too; nativeSize divides by this value.
    if (!(pixelsPerUnit > 0)) {
        Log::Warning("Sprite ", name, ": pixelsPerUnit ", pixelsPerUnit,
                     " is not positive; using 100");
        pixelsPerUnit = 100.0f;
    }
    s->pixelsPerUnit = pixelsPerUnit;
    s->name = std::move(name);
    return s;
}

Vec2 Sprite::uvMin() const {
    if (!texture) return {0, 0};
    return {rect.x / float(texture->width()), rect.y / float(texture->height())};
}

Vec2 Sprite::uvMax() const {
    if (!texture) return {1, 1};
    return {(rect.x + rect.width) / float(texture->width()),
            (rect.y + rect.height) / float(texture->height())};
}

Vec2 Sprite::nativeSize() const {
    // A rectangle 200 pixels wide at 50 pixels per unit gives 400 canvas units.
    return Vec2(rect.width, rect.height) * (100.0f / pixelsPerUnit);
}

void RegisterSpriteLoader() {
    Resources::SetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        auto file = Resources::ResolveFile(path, {".png"});
        if (!file) {
            Log::Warning("Sprite ", path, ": no such picture (registered in code or assets/", path,
                         ".png)");
            return nullptr;
        }
        auto texture = Texture::FromPngFile(file->string());
        if (!texture) return nullptr;  // FromPngFile logged why
        return Sprite::Create(std::move(texture), {0, 0, 0, 0}, 100.0f, path);
    });
}

}  // namespace engine
