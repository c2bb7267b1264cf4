#pragma once
// The interface art drawn at build time (tools/art) into one file of raw pictures, so that a start
// reads them instead of drawing them. A pack belongs to the art's sources it was drawn from: one
// from other sources (or damaged, or listing other pictures) is refused and the art is drawn.
//
// Layout (host byte order): "SSARTPK1", the 64 hex digits of the sources' fingerprint, the
// picture count (u32); then per picture the path (u32 length, bytes), width and height (i32),
// the sprite's border (4 floats: left, bottom, right, top) and pixels per unit (float), the
// texture's filter, repeat and mipmaps switches (one byte each, and one spare), and its RGBA8
// pixels, rows from the top.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace game::art {

/// Where a pack lies under a folder of generated assets.
inline constexpr char kPackedArtFile[] = "UI/InterfaceArt.pack";

/// The fingerprint of the art's sources that this build was made from (64 hex digits).
std::string_view ArtSourcesFingerprint();

/// Writes the pictures (registered under `paths`, in the same order) to `file`, creating its
/// folder; false with `error` set when it cannot.
bool WritePackedArt(const std::filesystem::path& file, const std::vector<std::string>& paths,
                    const std::vector<std::shared_ptr<engine::Sprite>>& sprites, std::string& error,
                    std::string_view fingerprint = ArtSourcesFingerprint());

/// The pictures of the pack at `file`, in the order of `paths` and named after them; empty with
/// `error` set when the file is missing or unreadable, damaged, from other sources than this
/// build's, or lists other pictures than `paths`. The pictures' pixels stay in the file (kept
/// open) until they are needed, and are read again after the renderer lets them go; a picture
/// the file can no longer give is drawn afresh.
std::vector<std::shared_ptr<engine::Sprite>> ReadPackedArt(const std::filesystem::path& file,
                                                           const std::vector<std::string>& paths,
                                                           std::string& error);

}  // namespace game::art
