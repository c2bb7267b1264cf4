#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {
namespace {

float CanvasScale(const Graphic& g) {
    Canvas* c = g.canvas();
    return c ? c->scaleFactor() : 1.0f;
}

}  // namespace

TextLayoutSettings Text::SettingsAt(float scale, int size) const {
    TextLayoutSettings s;
    s.pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    s.style = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        // Whole pixels, so a rectangle that moves by a fraction does not re-render the text.
        s.boxWidth = std::round(std::max(0.0f, r.width) * scale);
        s.boxHeight = std::round(std::max(0.0f, r.height) * scale);
    }
    return s;
}

TextLayout Text::LayoutAt(float scale, int* sizeUsed) const {
    if (!resizeTextForBestFit) {
        *sizeUsed = fontSize;
        return LayoutText(text, SettingsAt(scale, fontSize));
    }
    // The largest size that fits: no word broken, no line dropped, no line past the width.
    auto fits = [&](int size, TextLayout& out) {
        TextLayoutSettings s = SettingsAt(scale, size);
        s.verticalOverflow = VerticalWrapMode::Overflow;
        out = LayoutText(text, s);
        return !out.brokeInsideWord && out.height <= s.boxHeight + 0.5f &&
               out.width <= s.boxWidth + 0.5f;
    };
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)),
        hi = std::max(lo, resizeTextMaxSize);
    TextLayout best;
    int bestSize = lo;
    if (!fits(lo, best)) {
        *sizeUsed = lo;
        return LayoutText(text, SettingsAt(scale, lo));
    }
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        TextLayout l;
        if (fits(mid, l)) {
            lo = mid;
            best = std::move(l);
            bestSize = mid;
        } else {
            hi = mid - 1;
        }
    }
    *sizeUsed = bestSize;
    // The fitted layout with the real vertical setting (it fits, so nothing is dropped).
    return LayoutText(text, SettingsAt(scale, bestSize));
}

TextLayout Text::ComputeLayout(float scale) const {
    if (scale <= 0) scale = CanvasScale(*this);
    int used = 0;
    TextLayout l = LayoutAt(scale, &used);
    sizeUsed_ = used;
    return l;
}

float Text::preferredWidth() const {
    const float scale = CanvasScale(*this);
    TextLayoutSettings s = SettingsAt(scale, fontSize);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(text, s).width / scale;
}

float Text::preferredHeight() const {
    const float scale = CanvasScale(*this);
    TextLayoutSettings s = SettingsAt(scale, fontSize);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(text, s).height / scale;
}

void Text::PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext& ctx, uint32_t rgba) {
    const float scale = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1.0f;
    const TextLayoutSettings key = SettingsAt(scale, fontSize);
    if (!texture_ || text != cachedText_ || !(key == cachedSettings_) ||
        resizeTextForBestFit != cachedBestFit_ || resizeTextMinSize != cachedMin_ ||
        resizeTextMaxSize != cachedMax_) {
        int used = 0;
        layout_ = LayoutAt(scale, &used);
        sizeUsed_ = used;
        // Drawn when the renderer uploads it, and let go once the GPU has it.
        std::shared_ptr<Texture> fresh = layout_.lines.empty() ? nullptr : TextTexture(layout_);
        if (fresh && texture_ && texture_->width() == fresh->width() &&
            texture_->height() == fresh->height()) {
            // Same size (a counting timer): new pixels in the same texture, so the renderer
            // refreshes one GPU texture instead of making another.
            texture_->SetSource(fresh->source());
        } else {
            texture_ = fresh ? fresh : std::make_shared<Texture>(1, 1);  // 1 × 1: nothing to draw
        }
        cachedText_ = text;
        cachedSettings_ = key;
        cachedBestFit_ = resizeTextForBestFit;
        cachedMin_ = resizeTextMinSize;
        cachedMax_ = resizeTextMaxSize;
        ++renderCount_;
    }
    if (layout_.lines.empty()) return;

    // Place the block in the rectangle: lines are already aligned across the box's width; the
    // block goes to the top, middle or bottom.
    const Rect r = rectTransform()->rect();
    const float inv = 1.0f / scale;
    const float texW = float(texture_->width()) * inv, texH = float(texture_->height()) * inv;
    const float pad = float(kTextPadding) * inv;
    const float blockH = layout_.height * inv;
    const int v = VerticalIndex(alignment);
    const float top = v == 0   ? r.y + r.height
                      : v == 1 ? r.center().y + blockH * 0.5f
                               : r.y + blockH;
    const float left = r.x + layout_.left * inv - pad;
    mesh.AddRect({left, top + pad - texH}, {left + texW, top + pad}, {0, 0}, {1, 1}, rgba);
}

}  // namespace engine
