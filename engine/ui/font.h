#pragma once
// Fonts: a chain of font faces per style. A character is drawn with the first face of the chain
// that has it (DejaVu Sans for Latin and Cyrillic, then WenQuanYi Micro Hei for Chinese), so
// every script the game shows renders. A face whose file is missing is logged once; its
// characters then show as empty boxes and nothing else changes.
#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Normal, Bold };

struct FontFaceConfig {
    std::string path;            ///< a .ttf or .ttc file
    long index = 0;              ///< face inside a collection (.ttc)
    bool syntheticBold = false;  ///< embolden a regular face (for a chain without a bold face)
};

struct FontConfig {
    /// The regular chain, in fallback order.
    std::vector<FontFaceConfig> regular{
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, false},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, false}};
    /// The bold chain, in fallback order.
    std::vector<FontFaceConfig> bold{
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, false},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, true}};
    /// Largest pixel size text is rasterised at (bigger text is drawn scaled up). = 400
    int maxPixelSize = 400;
};

/// Face id meaning "no face has this character": drawn as an empty box.
constexpr int kBoxFace = -1;

class Fonts {
public:
    /// Replaces the chains (closing every open font). Text laid out before keeps its textures.
    static void Setup(const FontConfig& config);
    /// Closes every font and frees the font files. Fonts are set up again with the defaults on
    /// next use.
    static void Shutdown();

    /// The id of the first face of the style's chain that has `codepoint`, or kBoxFace.
    static int FaceFor(char32_t codepoint, FontStyle style);
    /// Whether some face of the style's chain draws `codepoint` (otherwise it shows as a box).
    static bool HasGlyph(char32_t codepoint, FontStyle style = FontStyle::Normal);
    /// A readable name of a face ("DejaVu Sans", "WenQuanYi Micro Hei"), "box" for kBoxFace.
    static std::string FaceName(int face);
    /// Whether a face of the regular chain could be opened (index in the chain).
    static bool IsAvailable(size_t chainIndex, FontStyle style = FontStyle::Normal);
    /// The face id of a chain entry (what FaceFor returns for characters it draws).
    static int ChainFace(size_t chainIndex, FontStyle style = FontStyle::Normal);
    static int MaxPixelSize();
};

}  // namespace engine
