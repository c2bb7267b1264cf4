/*
 * Turns UTF-8 text into positioned lines and then into pixels. LayoutText decodes the text, picks
 * a face per character, fills lines from unbreakable units and splits each line into runs of one
 * face; the result holds all that drawing needs. RasteriseText draws a layout at once, while
 * TextTexture hands a copy to a pixel source that draws on request. Measuring and drawing must
 * agree on faces, pixel size and fallback box widths, or glyphs would leave the space reserved for
 * them. Character ranges are half-open codepoint indices, not byte offsets.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/font_private.h"

namespace engine {

// Malformed input does not stop decoding: a bad byte yields U+FFFD and the scan moves on by that
// one byte, so it finds the next valid lead byte by itself.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = uint8_t(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int len = b0 < 0x80           ? 1
                  : (b0 >> 5) == 0x6  ? 2
                  : (b0 >> 4) == 0xE  ? 3
                  : (b0 >> 3) == 0x1E ? 4
                                      : 0;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E4 BD A0
        // gives 4, then 0x3D and 0x20, which make U+4F60.
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end of the input does not read past it.
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = uint8_t(s[i + size_t(k)]);
            if ((b >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, below the two-byte minimum 0x80, so it is refused and each of
        // its bytes becomes a U+FFFD.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Expects valid codepoints, as DecodeUtf8 yields, and does not check them. The lead byte takes the
// top bits and each further byte six more: U+00E9 becomes C3 A9.
std::string EncodeUtf8(std::u32string_view t) {
    std::string out;
    out.reserve(t.size());
    for (char32_t c : t) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// U+3000, the full-width space, also falls in the IsCjk range, so SplitUnits tests for spaces
// first.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters that may break on either side without a space: Chinese, Japanese and Korean
// scripts, their punctuation and full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation never starts a line; it stays with the character before it.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kList[] = {U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'）',
                                         U'」', U'』', U'】', U'〉', U'》', U'…',  U'·',  U'”',
                                         U'’',  U',',  U'.',  U'!',  U'?',  U';',  U':',  U')',
                                         U']',  U'}',  U'%',  U'ー', U'～'};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Width of a character when no font is open: at 20 pixels, 12 for a glyph and 6 for a space.
// RunWidth and DrawLayout both use it, which keeps measured and drawn boxes in step.
float BoxAdvance(char32_t c, int px) {
    return std::round(float(px) * (IsSpace(c) ? 0.3f : 0.6f));
}

float RunWidth(int face, const std::u32string& text, size_t b, size_t e, int px) {
    if (b >= e) return 0;
    TTF_Font* font = font_detail::Get(face, px);
    if (!font) {
        float w = 0;
        for (size_t i = b; i < e; ++i) w += BoxAdvance(text[i], px);
        return w;
    }
    // The run is measured as one string, the way DrawLayout renders it, rather than by adding up
    // single characters.
    std::string s = EncodeUtf8(std::u32string_view(text).substr(b, e - b));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

// Width of a span that may mix faces: the sum of its single-face runs.
float SpanWidth(const std::u32string& text, const std::vector<int>& faces, size_t b, size_t e,
                int px) {
    float w = 0;
    size_t i = b;
    while (i < e) {
        size_t j = i + 1;
        while (j < e && faces[j] == faces[i]) ++j;
        // Splits at the same face changes as the runs built in LayoutText, so the sum equals the
        // width of the finished line.
        w += RunWidth(faces[i], text, i, j, px);
        i = j;
    }
    return w;
}

// A piece that stays on one line: a word with its trailing spaces, or one Chinese character.
struct Unit {
    size_t begin = 0, visibleEnd = 0, end = 0;  // codepoint indices; end excludes any "\n"
    bool newlineAfter = false;
};

// Walks the text once and closes a unit wherever a line may break. "ab cd\nef" gives begin,
// visibleEnd, end of 0, 2, 3, then 3, 5, 5 with newlineAfter set, then 6, 8, 8.
std::vector<Unit> SplitUnits(const std::u32string& t) {
    std::vector<Unit> units;
    Unit cur;
    bool trailing = false;  // the current unit has reached its trailing spaces
    auto close = [&](size_t at) {
        cur.end = at;
        // Without trailing spaces the visible part runs to the end; otherwise visibleEnd was
        // already set at the first space.
        if (!trailing) cur.visibleEnd = at;
        units.push_back(cur);
        cur = Unit{};
        cur.begin = cur.visibleEnd = cur.end = at;
        trailing = false;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c == '\n') {
            cur.newlineAfter = true;
            close(i);
            // close() started the next unit on the newline itself; this moves it past, so the
            // newline belongs to no unit.
            cur.begin = cur.visibleEnd = cur.end = i + 1;
            continue;
        }
        if (IsSpace(c)) {
            if (!trailing) {
                cur.visibleEnd = i;
                trailing = true;
            }
            continue;
        }
        const bool hasContent = i > cur.begin;
        if (hasContent) {
            // After spaces a break is allowed before any character. Without them it needs a CJK
            // character on one side and no closing punctuation next: "你好，a" splits into "你", "好，"
            // and "a".
            if (trailing) {
                close(i);
            } else if (!NoBreakBefore(c) && (IsCjk(c) || IsCjk(t[i - 1]))) {
                close(i);
            }
        }
    }
    // The last condition adds an empty unit after a final newline, so "a\n" ends with an empty
    // second line.
    if (cur.begin < t.size() || units.empty() || units.back().newlineAfter) close(t.size());
    return units;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextLayoutSettings& s) {
    TextLayout out;
    const int px = std::clamp(s.pixelSize, 1, Fonts::MaxPixelSize());
    out.pixelSize = px;
    std::u32string text = DecodeUtf8(utf8);
    // Dropping carriage returns makes a CRLF pair break the line once, through its newline.
    std::erase(text, U'\r');
    for (char32_t& c : text)
        if (c == '\t') c = ' ';

    // The face of every character; spaces take their neighbour's face so runs stay whole.
    std::vector<int> faces(text.size(), kBoxFace);
    // -2 means no visible character has been seen. The first pass assigns faces to visible
    // characters and remembers the first of them; the second gives spaces and newlines the face
    // before them. Leading spaces take that first face, and text without visible characters takes
    // the face of 'a'.
    int last = -2;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSpace(text[i]) || text[i] == '\n') continue;
        faces[i] = Fonts::FaceFor(text[i], s.style);
        if (last == -2) last = faces[i];
    }
    int prev = last == -2 ? Fonts::FaceFor(U'a', s.style) : last;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSpace(text[i]) || text[i] == '\n')
            faces[i] = prev;
        else
            prev = faces[i];
    }

    // Greedy line filling, in codepoint ranges.
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small margin lets a line exactly as wide as the box count as fitting. A negative box
    // width is treated as 0.
    const float maxW = std::max(0.0f, s.boxWidth) + 0.01f;
    std::vector<std::pair<size_t, size_t>> ranges;
    if (!text.empty()) {
        size_t lineBegin = 0;
        bool empty = true;
        // Widths are measured over the candidate line exactly as it will be drawn (runs of one
        // face), so a line that was judged to fit is never a pixel wider once drawn.
        for (const Unit& u : SplitUnits(text)) {
            // Measuring stops at visibleEnd, so trailing spaces never force a break. With a box of
            // 100, "hello " at 60 plus "world" at 50 makes 110, and "world" starts a new line.
            if (wrap && !empty && SpanWidth(text, faces, lineBegin, u.visibleEnd, px) > maxW) {
                ranges.push_back({lineBegin, u.begin});
                lineBegin = u.begin;
                empty = true;
            }
            // Tried only at the start of a line, after the break above has had its chance to move
            // the word down whole. Units of one character are left alone, however narrow the box.
            if (wrap && empty && u.visibleEnd - u.begin > 1 &&
                SpanWidth(text, faces, u.begin, u.visibleEnd, px) > maxW) {
                // A word wider than the box: break it between characters.
                size_t piece = u.begin;
                // Starts at the second character, so each piece holds at least one and the loop
                // makes progress even when the box is narrower than a glyph.
                for (size_t i = u.begin + 1; i < u.visibleEnd; ++i) {
                    if (SpanWidth(text, faces, piece, i + 1, px) > maxW) {
                        ranges.push_back({piece, i});
                        piece = i;
                        out.brokeInsideWord = true;
                    }
                }
                // The rest of the broken word opens the current line, and following units may
                // still join it.
                lineBegin = piece;
            }
            empty = false;
            if (u.newlineAfter) {
                ranges.push_back({lineBegin, u.end});
                lineBegin = u.end + 1;
                empty = true;
            }
        }
        if (!empty || (!text.empty() && text.back() == '\n'))
            ranges.push_back({lineBegin, text.size()});
    }

    // Vertical metrics of the faces in use (the primary face's for an empty text).
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\n' &&
            std::find(out.faces.begin(), out.faces.end(), faces[i]) == out.faces.end())
            out.faces.push_back(faces[i]);
    // Text with no characters apart from newlines has no faces of its own, yet still needs an
    // ascent and a line height. The fallback goes into this copy, leaving out.faces empty.
    std::vector<int> metricFaces = out.faces;
    if (metricFaces.empty()) metricFaces.push_back(Fonts::FaceFor(U'a', s.style));
    float skip = 0;
    // Takes the largest metrics over all faces, so lines are evenly spaced whichever scripts they
    // contain.
    for (int f : metricFaces) {
        if (TTF_Font* font = font_detail::Get(f, px)) {
            out.ascent = std::max(out.ascent, float(TTF_FontAscent(font)));
            // SDL_ttf reports the descent as a negative number; the layout stores it as a positive
            // distance below the baseline.
            out.descent = std::max(out.descent, float(-TTF_FontDescent(font)));
            skip = std::max(skip, float(TTF_FontLineSkip(font)));
        } else {
            out.ascent = std::max(out.ascent, std::round(float(px) * 0.8f));
            out.descent = std::max(out.descent, std::round(float(px) * 0.2f));
            skip = std::max(skip, std::round(float(px) * 1.17f));
        }
    }
    // At least one pixel, so zero or negative spacing cannot stack all lines at one height.
    out.lineHeight = std::max(1.0f, std::round(skip * std::max(0.0f, s.lineSpacing)));

    // Lines: runs of one face each, trailing spaces dropped, aligned in the box.
    const int h = HorizontalIndex(s.alignment);
    float minX = 1e30f, maxX = -1e30f;
    for (size_t li = 0; li < ranges.size(); ++li) {
        // With ascent 30, descent 10 and line height 48, the third line ends at 40 + 2 * 48 = 136.
        // The first line is kept even when the box is too short for it.
        const float bottom = out.ascent + out.descent + float(li) * out.lineHeight;
        if (s.verticalOverflow == VerticalWrapMode::Truncate && li > 0 &&
            bottom > s.boxHeight + 0.5f) {
            out.truncated = true;
            break;
        }
        // Trailing spaces go before the width is summed, otherwise they would shift centred and
        // right-aligned lines.
        auto [b, e] = ranges[li];
        while (e > b && IsSpace(text[e - 1])) --e;
        TextLine line;
        line.text = EncodeUtf8(std::u32string_view(text).substr(b, e - b));
        size_t i = b;
        while (i < e) {
            size_t j = i + 1;
            while (j < e && faces[j] == faces[i]) ++j;
            TextRun run;
            run.face = faces[i];
            run.utf8 = EncodeUtf8(std::u32string_view(text).substr(i, j - i));
            run.x = line.width;
            run.width = RunWidth(faces[i], text, i, j, px);
            line.width += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        const float box = std::max(0.0f, s.boxWidth);
        // A line wider than the box gets a negative x when centred or right-aligned: 140 in a box
        // of 100, centred, starts at -20. This is why out.left can be below zero.
        line.x = std::round(h == 0 ? 0 : h == 1 ? (box - line.width) * 0.5f : box - line.width);
        line.baseline = out.ascent + float(li) * out.lineHeight;
        minX = std::min(minX, line.x);
        maxX = std::max(maxX, line.x + line.width);
        out.lines.push_back(std::move(line));
    }
    if (!out.lines.empty()) {
        out.left = minX;
        out.width = maxX - minX;
        out.height = out.ascent + out.descent + float(out.lines.size() - 1) * out.lineHeight;
    }
    return out;
}

namespace {

// The texture's size for the layout (capped, with a log line, at kMaxSide).
void TextTextureSize(const TextLayout& layout, int& w, int& h) {
    constexpr int kMaxSide = 4096;
    // Sized from the text block, not the box, with padding on both sides. A capped size loses the
    // right or bottom part, which plot clips.
    w = int(std::ceil(layout.width)) + 2 * kTextPadding;
    h = int(std::ceil(layout.height)) + 2 * kTextPadding;
    if (w > kMaxSide || h > kMaxSide) {
        Log::Warning("ui: text block of ", w, " x ", h, " pixels is cut to ", kMaxSide,
                     " pixels a side");
        w = std::min(w, kMaxSide);
        h = std::min(h, kMaxSide);
    }
}

void DrawLayout(const TextLayout& layout, int w, int h, std::vector<uint8_t>& px) {
    px.assign(size_t(w) * size_t(h) * 4, 0);
    // Transparent white everywhere, so filtering at glyph edges never darkens the tint.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    // Writes alpha only and keeps the larger value, so where neighbouring glyphs overlap, the
    // faint edge of one does not erase the other.
    auto plot = [&](int x, int y, uint8_t a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t& dst = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
        dst = std::max(dst, a);
    };
    const SDL_Color white{255, 255, 255, 255};
    for (const TextLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            // Subtracting layout.left puts the leftmost line right at the padding: with left 30, a
            // line at x 50 starts 20 pixels further in. Whoever places the texture has to add left
            // back.
            const int x0 = kTextPadding + int(std::lround(line.x - layout.left + run.x));
            const int base = kTextPadding + int(std::lround(line.baseline));
            TTF_Font* font = font_detail::Get(run.face, layout.pixelSize);
            if (!font) {
                // No face could be opened at all: hollow boxes keep the text's shape visible.
                float cx = float(x0);
                for (char32_t c : DecodeUtf8(run.utf8)) {
                    const float adv = BoxAdvance(c, layout.pixelSize);
                    if (!IsSpace(c)) {
                        // The box is inset from its advance so neighbours stay apart: an advance
                        // of 12 from 0 draws columns 1 to 10.
                        const int bx0 = int(cx) + 1, bx1 = int(cx + adv) - 2;
                        const int by0 = base - int(float(layout.pixelSize) * 0.7f), by1 = base - 1;
                        for (int x = bx0; x <= bx1; ++x) plot(x, by0, 255), plot(x, by1, 255);
                        for (int y = by0; y <= by1; ++y) plot(bx0, y, 255), plot(bx1, y, 255);
                    }
                    cx += adv;
                }
                continue;
            }
            SDL_Surface* surf = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
            if (!surf) continue;  // a run of spaces has nothing to draw
            // RGBA32 fixes the byte order, so alpha is the fourth byte on every platform. The
            // conversion makes a new surface, so the rendered one can be freed straight away.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surf);
            if (!rgba) continue;
            // The rendered surface has its baseline one font ascent below its top, so runs in
            // different faces line up on the shared baseline.
            const int y0 = base - TTF_FontAscent(font);
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y) {
                // Rows are stepped by pitch because a surface may pad them beyond width * 4 bytes.
                const auto* row =
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
                for (int x = 0; x < rgba->w; ++x)
                    if (uint8_t a = row[size_t(x) * 4 + 3]) plot(x0 + x, y0 + y, a);
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
}

// A layout drawn when its texture's pixels are needed (again).
class LaidOutText final : public TexturePixelSource {
public:
    // Owns its layout, so the pixels can be drawn after the caller's copy has changed or gone. w
    // and h must be the texture's own size, as DrawLayout sizes the buffer from them.
    LaidOutText(TextLayout layout, int w, int h) : layout_(std::move(layout)), w_(w), h_(h) {}
    bool Read(std::vector<uint8_t>& px) const override {
        DrawLayout(layout_, w_, h_, px);
        return true;
    }

private:
    TextLayout layout_;
    int w_, h_;
};

}  // namespace

// Draws immediately, for callers that need the pixels in memory now.
std::shared_ptr<Texture> RasteriseText(const TextLayout& layout) {
    int w = 0, h = 0;
    TextTextureSize(layout, w, h);
    auto tex = std::make_shared<Texture>(w, h);
    DrawLayout(layout, w, h, tex->mutablePixels());
    tex->MarkDirty();
    return tex;
}

// Nothing is rasterised here: only the size is worked out, and the glyphs are drawn when the
// source is read.
std::shared_ptr<Texture> TextTexture(const TextLayout& layout) {
    int w = 0, h = 0;
    TextTextureSize(layout, w, h);
    return Texture::FromSource(w, h, std::make_shared<LaidOutText>(layout, w, h));
}

}  // namespace engine
