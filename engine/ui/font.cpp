#include "engine/ui/font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/ui/font_private.h"

namespace engine {
namespace {

// A font file mapped read-only: only the pages that the glyphs drawn read are ever loaded (a CJK
// font is megabytes, of which a few hundred kilobytes are read).
struct FontBytes {
    const void* data = nullptr;
    size_t size = 0;
    FontBytes() = default;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
        if (data) munmap(const_cast<void*>(data), size);
    }
};

// One font file (or face of a collection) mapped; every size opened from it shares the bytes.
struct Face {
    FontFaceConfig config;
    std::shared_ptr<FontBytes> bytes;
    bool tried = false;  // file read attempted
    std::map<int, TTF_Font*> sizes;
    std::string familyName;
};

struct Library {
    bool configured = false;
    bool ttfStarted = false;
    FontConfig config;
    std::vector<Face> faces;  // regular chain, then bold chain
    std::vector<int> chain[2];
    std::unordered_map<char32_t, int> lookup[2];
    // A program that never called Fonts::Shutdown still closes its fonts at exit, so nothing of
    // FreeType's is left behind for a leak checker to report.
    ~Library();
};

Library& L() {
    static Library lib;
    return lib;
}

void CloseAll(Library& lib) {
    for (Face& f : lib.faces)
        for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
    lib.faces.clear();
    lib.chain[0].clear();
    lib.chain[1].clear();
    lib.lookup[0].clear();
    lib.lookup[1].clear();
}

Library::~Library() {
    CloseAll(*this);
    if (ttfStarted) TTF_Quit();
}

void Configure(Library& lib, const FontConfig& config) {
    CloseAll(lib);
    lib.config = config;
    for (int s = 0; s < 2; ++s)
        for (const FontFaceConfig& fc : s == 0 ? config.regular : config.bold) {
            lib.chain[s].push_back(int(lib.faces.size()));
            lib.faces.push_back(Face{fc, nullptr, false, {}, {}});
        }
    lib.configured = true;
}

Library& Ready() {
    Library& lib = L();
    if (!lib.ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error("ui: SDL_ttf cannot start (", TTF_GetError(),
                       "); text shows as empty boxes");
        } else {
            lib.ttfStarted = true;
        }
    }
    if (!lib.configured) Configure(lib, FontConfig{});
    return lib;
}

bool LoadBytes(Library& lib, Face& f) {
    if (f.tried) return f.bytes != nullptr;
    f.tried = true;
    if (!lib.ttfStarted) return false;
    // Two chain entries on one file (regular and synthetic bold) share its bytes.
    for (const Face& other : lib.faces)
        if (&other != &f && other.bytes && other.config.path == f.config.path)
            f.bytes = other.bytes;
    if (!f.bytes) {
        const int fd = ::open(f.config.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Log::Error("ui: font file ", f.config.path,
                       " cannot be read (install it with tools/install-deps); its characters show "
                       "as empty boxes");
            return false;
        }
        struct stat st {};
        auto bytes = std::make_shared<FontBytes>();
        if (fstat(fd, &st) == 0 && st.st_size > 0 && uint64_t(st.st_size) <= uint64_t(INT32_MAX)) {
            void* at = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                bytes->data = at;
                bytes->size = size_t(st.st_size);
            }
        }
        ::close(fd);
        if (!bytes->data) {
            Log::Error("ui: font file ", f.config.path,
                       " cannot be read; its characters show as empty boxes");
            return false;
        }
        f.bytes = std::move(bytes);
    }
    return true;
}

TTF_Font* Open(Library& lib, int face, int px) {
    if (face < 0 || face >= int(lib.faces.size())) return nullptr;
    Face& f = lib.faces[size_t(face)];
    px = std::clamp(px, 1, std::max(1, lib.config.maxPixelSize));
    if (auto it = f.sizes.find(px); it != f.sizes.end()) return it->second;
    if (!LoadBytes(lib, f)) return nullptr;
    // Best fit tries many sizes; keep the number of open sizes per face bounded.
    if (f.sizes.size() >= 48) {
        for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
        f.sizes.clear();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes->data, int(f.bytes->size));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, px, f.config.index) : nullptr;
    if (!font) {
        Log::Error("ui: font file ", f.config.path, " (face ", f.config.index,
                   ") cannot be opened: ", TTF_GetError(), "; its characters show as empty boxes");
        f.bytes.reset();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (f.config.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (f.familyName.empty())
        if (const char* name = TTF_FontFaceFamilyName(font)) f.familyName = name;
    f.sizes[px] = font;
    return font;
}

}  // namespace

namespace font_detail {
TTF_Font* Get(int face, int pixelSize) {
    return Open(Ready(), face, pixelSize);
}
}  // namespace font_detail

void Fonts::Setup(const FontConfig& config) {
    Configure(Ready(), config);
}

void Fonts::Shutdown() {
    Library& lib = L();
    CloseAll(lib);
    lib.configured = false;
    if (lib.ttfStarted) {
        TTF_Quit();
        lib.ttfStarted = false;
    }
}

int Fonts::FaceFor(char32_t cp, FontStyle style) {
    Library& lib = Ready();
    const int s = style == FontStyle::Bold ? 1 : 0;
    auto& cache = lib.lookup[s];
    if (auto it = cache.find(cp); it != cache.end()) return it->second;
    int found = kBoxFace;
    for (int face : lib.chain[s]) {
        // Any size answers whether the face has the glyph; 32 is usually open already.
        TTF_Font* f = Open(lib, face, 32);
        if (f && TTF_GlyphIsProvided32(f, Uint32(cp))) {
            found = face;
            break;
        }
    }
    // Characters no face has fall back to the first face that opens, which draws its own
    // "missing glyph" box, so the line keeps its metrics.
    if (found == kBoxFace)
        for (int face : lib.chain[s])
            if (Open(lib, face, 32)) {
                found = face;
                break;
            }
    cache[cp] = found;
    return found;
}

bool Fonts::HasGlyph(char32_t cp, FontStyle style) {
    const int face = FaceFor(cp, style);
    TTF_Font* f = Open(Ready(), face, 32);
    return f && TTF_GlyphIsProvided32(f, Uint32(cp));
}

std::string Fonts::FaceName(int face) {
    Library& lib = Ready();
    if (face < 0 || face >= int(lib.faces.size())) return "box";
    Open(lib, face, 32);
    const Face& f = lib.faces[size_t(face)];
    return f.familyName.empty() ? f.config.path : f.familyName;
}

bool Fonts::IsAvailable(size_t chainIndex, FontStyle style) {
    return Open(Ready(), ChainFace(chainIndex, style), 32) != nullptr;
}

int Fonts::ChainFace(size_t chainIndex, FontStyle style) {
    Library& lib = Ready();
    const auto& chain = lib.chain[style == FontStyle::Bold ? 1 : 0];
    return chainIndex < chain.size() ? chain[chainIndex] : kBoxFace;
}

int Fonts::MaxPixelSize() {
    return std::max(1, Ready().config.maxPixelSize);
}

}  // namespace engine
