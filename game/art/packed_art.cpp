/*
 * Saves drawn sprites to one binary pack and turns such a pack back into sprites that fetch their
 * pixels on demand. Writer and reader share the constants, the raw header struct and the order of
 * the fields, so a change to one needs the same change in the other. The reader checks the whole
 * structure first, then hands its open file to a shared PackFile. A PackedPixels per texture holds
 * that file and its own offset, and falls back to drawing its picture when the bytes cannot be
 * had.
 */
#include "game/art/packed_art.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/art/art_fingerprint.h"
#include "game/art/interface_art.h"

namespace game::art {
namespace {

// Eight characters with no terminating zero, so sizeof gives exactly the bytes that go into the
// file.
constexpr char kMagic[8] = {'S', 'S', 'A', 'R', 'T', 'P', 'K', '1'};
constexpr size_t kFingerprintSize = 64;
// Far beyond any picture of the art; a larger figure means a damaged file.
constexpr int32_t kMaxSide = 4096;
// In bytes. The reader checks it before resizing its string, so a damaged length cannot ask for
// gigabytes.
constexpr uint32_t kMaxPath = 256;

// Owns the handle: every early return closes it, and setting `f` to null gives the ownership away.
struct File {
    FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Read and written as raw bytes, so the order and size of these fields are the file format.
struct PictureHeader {
    int32_t width, height;
    float border[4];
    float pixelsPerUnit;
    uint8_t filter, repeat, mipmaps, spare;
};
// 8 bytes of size, 16 of border, 4 of scale and 4 single bytes make 32, which proves there is no
// padding between them.
static_assert(sizeof(PictureHeader) == 32);

// An open pack that its pictures read their pixels from.
struct PackFile : File {};

class PackedPixels final : public engine::TexturePixelSource {
public:
    PackedPixels(std::shared_ptr<const PackFile> pack, off_t offset, size_t bytes,
                 std::string path)
        : pack_(std::move(pack)), offset_(offset), bytes_(bytes), path_(std::move(path)) {}

    // Fills `pixels` with exactly `bytes_` bytes or returns false, in which case the contents are
    // not a picture.
    bool Read(std::vector<uint8_t>& pixels) const override {
        pixels.resize(bytes_);
        const int fd = fileno(pack_->f);
        size_t done = 0;
        std::string why = "cut short";
        while (done < bytes_) {
            // pread takes its own offset and leaves the file position alone, so pictures sharing
            // one descriptor do not disturb each other. It may return fewer bytes than asked,
            // hence the loop; zero means the end of the file and keeps the "cut short" reason.
            const ssize_t n = pread(fd, pixels.data() + done, bytes_ - done, offset_ + off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::strerror(errno);
            if (n <= 0) break;
            done += size_t(n);
        }
        if (done == bytes_) return true;
        // The pack cannot be read any more: the picture is drawn afresh instead.
        engine::Log::Warning("Interface art: ", path_, " cannot be read from its pack (", why,
                             "); drawn instead");
        std::shared_ptr<engine::Sprite> drawn = DrawInterfaceArtPicture(path_);
        // The texture's size was fixed from the pack's header, so a fresh drawing with another
        // byte count cannot stand in for it.
        if (!drawn || !drawn->texture || drawn->texture->pixels().size() != bytes_) return false;
        pixels = drawn->texture->pixels();
        return true;
    }

private:
    std::shared_ptr<const PackFile> pack_;
    off_t offset_;
    size_t bytes_;
    std::string path_;
};

bool ReadAll(FILE* f, void* to, size_t n) {
    return std::fread(to, 1, n, f) == n;
}
bool WriteAll(FILE* f, const void* from, size_t n) {
    return std::fwrite(from, 1, n, f) == n;
}

}  // namespace

std::string_view ArtSourcesFingerprint() {
    // sizeof counts the literal's terminating zero, which the minus one takes off.
    static_assert(sizeof(SS_ART_FINGERPRINT) - 1 == kFingerprintSize);
    return SS_ART_FINGERPRINT;
}

bool WritePackedArt(const std::filesystem::path& file, const std::vector<std::string>& paths,
                    const std::vector<std::shared_ptr<engine::Sprite>>& sprites, std::string& error,
                    std::string_view fingerprint) {
    if (paths.size() != sprites.size() || fingerprint.size() != kFingerprintSize) {
        error = "the pictures do not match their paths";
        return false;
    }
    std::error_code ec;
    // The result is not looked at here: if the folder is still missing, the fopen below fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed into place, so that a reader never sees half a pack.
    const std::filesystem::path part = file.string() + ".part";
    File out{std::fopen(part.c_str(), "wb")};
    if (!out.f) {
        error = "cannot write " + part.string() + ": " + std::strerror(errno);
        return false;
    }
    const uint32_t count = uint32_t(sprites.size());
    bool ok = WriteAll(out.f, kMagic, sizeof kMagic) &&
              WriteAll(out.f, fingerprint.data(), fingerprint.size()) &&
              WriteAll(out.f, &count, sizeof count);
    for (size_t i = 0; ok && i < sprites.size(); ++i) {
        const engine::Sprite* s = sprites[i].get();
        const engine::Texture* t = s ? s->texture.get() : nullptr;
        // The pack stores no byte count, and the reader works it out from width and height. A 256
        // x 256 picture must therefore bring exactly 262144 bytes, or every later picture would be
        // looked for in the wrong place.
        if (!t || t->pixels().size() != size_t(t->width()) * size_t(t->height()) * 4) {
            error = "picture " + paths[i] + " has no pixels";
            return false;
        }
        const uint32_t length = uint32_t(paths[i].size());
        const PictureHeader h{t->width(),
                              t->height(),
                              {s->border.x, s->border.y, s->border.z, s->border.w},
                              s->pixelsPerUnit,
                              uint8_t(t->filter),
                              uint8_t(t->repeat),
                              uint8_t(t->mipmaps),
                              0};
        ok = WriteAll(out.f, &length, sizeof length) && WriteAll(out.f, paths[i].data(), length) &&
             WriteAll(out.f, &h, sizeof h) &&
             WriteAll(out.f, t->pixels().data(), t->pixels().size());
    }
    // Closing flushes what is still buffered, so a full disk may show only now; the rename has to
    // wait for this result.
    ok = ok && std::fclose(out.f) == 0;
    out.f = nullptr;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        // Built before the remove below, which overwrites `ec`.
        error = "cannot write " + file.string() + (ec ? ": " + ec.message() : "");
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

// No sprite is made until the whole file has passed, so a fault in the last picture gives an empty
// list, not a partial one. A valid pack of no pictures also gives an empty list, but leaves
// `error` untouched.
std::vector<std::shared_ptr<engine::Sprite>> ReadPackedArt(const std::filesystem::path& file,
                                                           const std::vector<std::string>& paths,
                                                           std::string& error) {
    File in{std::fopen(file.c_str(), "rb")};
    if (!in.f) {
        error = "cannot read it: " + std::string(std::strerror(errno));
        return {};
    }
    char magic[sizeof kMagic];
    char fingerprint[kFingerprintSize];
    uint32_t count = 0;
    if (!ReadAll(in.f, magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !ReadAll(in.f, fingerprint, sizeof fingerprint) || !ReadAll(in.f, &count, sizeof count)) {
        error = "it is not a pack of pictures";
        return {};
    }
    if (std::string_view(fingerprint, sizeof fingerprint) != ArtSourcesFingerprint()) {
        error = "it was drawn from other sources than this build's";
        return {};
    }
    if (count != paths.size()) {
        error = "it holds " + std::to_string(count) + " pictures, this build has " +
                std::to_string(paths.size());
        return {};
    }
    // The headers first, each picture's pixels skipped: what a picture is and where it lies.
    struct Entry {
        PictureHeader header;
        long offset;  // of its pixels
    };
    // Sized only after `count` has matched `paths`, so a damaged count cannot cause a huge
    // allocation.
    std::vector<Entry> entries(count);
    std::string path;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        PictureHeader& h = entries[i].header;
        if (!ReadAll(in.f, &length, sizeof length) || length > kMaxPath) {
            error = "it is damaged at picture " + std::to_string(i);
            return {};
        }
        path.resize(length);
        if (!ReadAll(in.f, path.data(), length) || path != paths[i]) {
            error = "picture " + std::to_string(i) + " is not " + paths[i];
            return {};
        }
        // Written as a negated comparison so that NaN is refused too.
        if (!ReadAll(in.f, &h, sizeof h) || h.width <= 0 || h.height <= 0 || h.width > kMaxSide ||
            h.height > kMaxSide || !(h.pixelsPerUnit > 0)) {
            error = "picture " + path + " is damaged";
            return {};
        }
        entries[i].offset = std::ftell(in.f);
        // At most 4096 x 4096 x 4 = 67108864, which fits even a 32-bit long.
        const long bytes = long(h.width) * long(h.height) * 4;
        // Seeking past the end of a file succeeds, so missing pixels show up in the next picture's
        // failed read or, for the last picture, in the size check below.
        if (std::fseek(in.f, bytes, SEEK_CUR) != 0) {
            error = "picture " + path + " is cut short";
            return {};
        }
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Where the file must end. One 2 x 2 picture with a one-letter path: 76 bytes of preamble, 4 +
    // 1 + 32 before the pixels, so they start at 113 and end at 129.
    const long end = std::ftell(in.f);
    if (ec || long(size) < end) {
        // The first picture whose pixels reach past the end.
        uint32_t i = 0;
        while (i + 1 < count && entries[i + 1].offset < long(size)) ++i;
        error = "picture " + paths[i] + " is cut short";
        return {};
    }
    if (long(size) > end) {
        error = "it runs on past its last picture";
        return {};
    }

    // The pixels stay in the file until a picture is drawn: each texture reads its own from the
    // file when the renderer uploads it (and lets them go again once the GPU holds them), so a
    // headless run reads none and a window only those it shows. The file stays open for as long
    // as a picture may need it; a pack written anew is renamed into place, so this one's bytes
    // stay as they were.
    auto pack = std::make_shared<PackFile>();
    pack->f = in.f;
    // Keeps `in` from closing the file on return; it now closes when the last PackedPixels holding
    // the pack is gone.
    in.f = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    sprites.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const PictureHeader& h = entries[i].header;
        auto texture = engine::Texture::FromSource(
            h.width, h.height,
            std::make_shared<PackedPixels>(pack, off_t(entries[i].offset),
                                           size_t(h.width) * size_t(h.height) * 4, paths[i]));
        // The switches are set before the texture is moved into its sprite, as the pointer is
        // empty afterwards.
        texture->filter = h.filter != 0;
        texture->repeat = h.repeat != 0;
        texture->mipmaps = h.mipmaps != 0;
        sprites.push_back(engine::Sprite::Create(
            std::move(texture), {h.border[0], h.border[1], h.border[2], h.border[3]},
            h.pixelsPerUnit, paths[i]));
    }
    return sprites;
}

}  // namespace game::art
