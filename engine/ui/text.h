#pragma once
// Text: UTF-8 text in its rectangle, in the font chain (Latin, Cyrillic and Chinese all draw).
// It is rasterised at its on-screen pixel size (font size × the canvas scale) into a cached
// texture that is made again only when the text or a layout setting changes; the colour is a
// vertex tint, so fading or recolouring costs nothing.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

/// raycastTarget is false by default: labels never steal presses from the controls under
/// them. A Text that carries a Button (or another control) on its own object takes presses.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t, int size = 44) : text(std::move(t)), fontSize(size) {
        raycastTarget = false;
    }

    /// UTF-8; "\n" breaks the line.
    std::string text;
    /// Canvas units (44 body, 56 buttons, 96 titles). [Limit: 1 .. 400] = 44
    int fontSize = 44;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap at the rectangle's width, or run past it. = Wrap
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Drop lines below the rectangle, or run past it. = Truncate
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Multiple of the font's line height. = 1
    float lineSpacing = 1;
    /// Pick the largest size in [resizeTextMinSize, resizeTextMaxSize] at which the text fits
    /// the rectangle without breaking a word. = false
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;  ///< = 10
    int resizeTextMaxSize = 40;  ///< = 40

    /// Width of the text on one line per paragraph, canvas units.
    float preferredWidth() const;
    /// Height of the text wrapped at the rectangle's width, canvas units.
    float preferredHeight() const;
    /// The font size used by the last layout (differs from fontSize with best fit).
    int fontSizeUsed() const { return sizeUsed_; }

    /// Lays out as drawn at `scale` pixels per canvas unit (the canvas's scale factor when 0).
    /// Positions and sizes in the result are pixels.
    TextLayout ComputeLayout(float scale = 0) const;
    /// The texture of the last draw (null before the first or for empty text).
    const std::shared_ptr<Texture>& renderedTexture() const { return texture_; }
    /// How many times the texture was made (tests check the cache).
    int renderCount() const { return renderCount_; }

protected:
    void PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext& ctx, uint32_t rgba) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    bool snapToPixels() const override { return true; }

private:
    TextLayoutSettings SettingsAt(float scale, int size) const;
    TextLayout LayoutAt(float scale, int* sizeUsed) const;
    std::string cachedText_;
    TextLayoutSettings cachedSettings_;
    bool cachedBestFit_ = false;
    int cachedMin_ = 0, cachedMax_ = 0;
    TextLayout layout_;
    std::shared_ptr<Texture> texture_;
    int renderCount_ = 0;
    mutable int sizeUsed_ = 0;
};

}  // namespace engine
