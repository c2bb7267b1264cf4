/*
 * Finds files under the assets folder, reads them whole, and caches loaded assets by type and
 * path. A resource path is first checked as text, then tried with each extension, and the real
 * location of a match must still lie under the resolved root. Typed loading goes through a table
 * of loaders keyed by type. Folder state, asset cache and loader table are function-local statics
 * shared by all callers.
 */
#include "engine/res/res.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct ResState {
    fs::path assets = "assets";
    fs::path canonicalAssets;  // empty until the folder is first resolved
};

ResState& R() {
    static ResState r;
    return r;
}

const fs::path& CanonicalAssets() {
    ResState& r = R();
    if (r.canonicalAssets.empty()) {
        std::error_code ec;
        // The weak form accepts a folder that does not exist yet. The result is kept until Setup
        // replaces the state.
        r.canonicalAssets = fs::weakly_canonical(fs::absolute(r.assets, ec), ec);
    }
    return r.canonicalAssets;
}

// Compares whole components, not characters: /data/assets2/x is outside /data/assets because the
// third component differs. The empty component left by a trailing slash is skipped.
bool Inside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void Resources::Setup(const ResourcesConfig& config) {
    // Replacing the whole state also drops the resolved root, which belonged to the previous
    // folder.
    R() = ResState{};
    R().assets = config.assetsDir;
}

void Resources::Shutdown() {
    ClearAssets();
}

const fs::path& Resources::AssetsDir() {
    return R().assets;
}

bool Resources::IsSafePath(std::string_view p) {
    if (p.empty() || p.front() == '/') return false;
    if (p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty part: for "a/", start reaches 2, the size,
    // and the path is refused.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? p.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::ResolveFile(std::string_view resourcePath,
                                               const std::vector<std::string>& extensions) {
    if (!IsSafePath(resourcePath)) {
        Log::Warning("Resources: refused the path ", Excerpt(resourcePath, 120),
                     " (it would leave the assets folder)");
        return std::nullopt;
    }
    const fs::path& root = CanonicalAssets();
    // Order matters: the first extension that names a regular file wins, so LoadText prefers .json
    // to .txt.
    for (const std::string& ext : extensions) {
        fs::path candidate = R().assets / (std::string(resourcePath) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Symbolic links are followed here, so the check below judges the target and not the
        // link's own place.
        fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
        if (!Inside(real, root)) {
            Log::Warning("Resources: refused ", Excerpt(resourcePath, 120),
                         ": it links outside the assets folder");
            // An outside link ends the search; later extensions are not tried.
            return std::nullopt;
        }
        return real;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    auto file = ResolveFile(resourcePath, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::LoadBytes(std::string_view resourcePath,
                                                const std::vector<std::string>& extensions) {
    auto file = ResolveFile(resourcePath, extensions);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Assets() {
    static std::map<Key, std::shared_ptr<void>> a;
    return a;
}

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>&
Resources::Loaders() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> l;
    return l;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& path) {
    auto& assets = Assets();
    auto it = assets.find({type, path});
    if (it != assets.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end() || !IsSafePath(path)) return nullptr;
    std::shared_ptr<void> made = loader->second(path);
    // Only successes are cached, so a failed load runs its loader again on the next request.
    if (made) assets[{type, path}] = made;
    return made;
}

void Resources::ClearAssets() {
    // Drops only the cache's references: an asset still held elsewhere lives on, and the loaders
    // stay registered.
    Assets().clear();
}

}  // namespace engine
