#pragma once
// Text layout and rasterisation in pixels: UTF-8 in, lines of font runs out, then a white
// texture whose alpha holds the glyphs (the Text graphic tints it with its colour).
//
// Lines break at "\n", and when wrapping, after spaces and between Chinese characters
// (closing punctuation stays with the character before it); a word wider than the box is
// broken between characters. Lines are aligned inside the box's width.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

/// Where the text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// 0 left, 1 centre, 2 right.
inline int HorizontalIndex(TextAnchor a) {
    return int(a) % 3;
}
/// 0 upper, 1 middle, 2 lower.
inline int VerticalIndex(TextAnchor a) {
    return int(a) / 3;
}

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
    int pixelSize = 44;  ///< em size in pixels. [Limit: 1 .. Fonts::MaxPixelSize()]
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;  ///< multiple of the font's line height
    float boxWidth = 0;        ///< pixels; wrapping width and alignment width
    float boxHeight = 0;       ///< pixels; lines below it are dropped when truncating
    bool operator==(const TextLayoutSettings&) const = default;
};

struct TextRun {
    int face = kBoxFace;
    std::string utf8;
    float x = 0;      ///< from the line's left end, pixels
    float width = 0;  ///< pixels
};

struct TextLine {
    std::vector<TextRun> runs;
    std::string text;    ///< the line's characters (without the break)
    float x = 0;         ///< left end inside the box, after alignment
    float width = 0;     ///< pixels
    float baseline = 0;  ///< from the top of the block, pixels
};

struct TextLayout {
    std::vector<TextLine> lines;
    float left = 0;    ///< left end of the leftmost line inside the box, pixels
    float width = 0;   ///< from `left` to the right end of the rightmost line, pixels
    float height = 0;  ///< from the top of the first line to the bottom of the last, pixels
    float ascent = 0, descent = 0, lineHeight = 0;
    bool truncated = false;        ///< lines were dropped for the box height
    bool brokeInsideWord = false;  ///< a word was wider than the box
    int pixelSize = 0;
    std::vector<int> faces;  ///< faces used, in first-use order
};

/// Lays the text out; bad UTF-8 bytes become U+FFFD.
TextLayout LayoutText(std::string_view utf8, const TextLayoutSettings& settings);
/// Pixels of padding on every side of a rasterised text texture.
constexpr int kTextPadding = 1;
/// Draws the layout into a new texture: white, alpha = coverage, kTextPadding on every side.
/// The block's top-left (x = layout.left) is at (kTextPadding, kTextPadding).
std::shared_ptr<Texture> RasteriseText(const TextLayout& layout);
/// The same texture, drawn only when its pixels are needed: the renderer draws it to upload it
/// and lets the pixels go once the GPU has them; reading pixels() draws it again.
std::shared_ptr<Texture> TextTexture(const TextLayout& layout);

/// Decodes UTF-8; each bad byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
