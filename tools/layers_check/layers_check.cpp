/*
 * CheckLayers gathers the source files under the three layer folders, sorts their root-relative
 * paths and passes each to CheckFile, which appends a LayerFault for an include that breaks a
 * rule. The first folder in a file's path selects the rules. Lines are matched one at a time as
 * plain text, with no preprocessing, so an include in an inactive #if branch counts too.
 */
#include "tools/layers_check/layers_check.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace tools {
namespace fs = std::filesystem;

namespace {

// Group 1 is the opening delimiter and group 2 the path. Only blanks may precede the #, so an
// include behind // is not matched.
const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
// Tested against the whole include, so a folder in front of a backend's name prevents a match. The
// capital after bt keeps names such as bt_utils.h out.
const std::regex kBackend(
    R"(^(SDL2?/.*|SDL[A-Za-z0-9_]*\.h|GL/.*|GLES[0-9]?/.*|EGL/.*|KHR/.*|bt[A-Z][A-Za-z0-9_]*\.h|)"
    R"(LinearMath/.*|Bullet[A-Za-z]*/.*|bullet/.*|Recast[A-Za-z0-9_]*\.h|Detour[A-Za-z0-9_]*\.h|)"
    R"(DebugUtils/.*|recastnavigation/.*|sqlite3\.h|stb_[a-z_]*\.h|stb/.*)$)");
// Captures folder and file name separately; CheckFile requires them to be equal.
const std::regex kModuleHeader(R"(^engine/([a-z0-9_]+)/([a-z0-9_]+)\.h$)");

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

void CheckFile(const fs::path& root, const std::string& rel, std::vector<LayerFault>& out) {
    const bool above = StartsWith(rel, "game/") || StartsWith(rel, "app/");
    const bool engine = StartsWith(rel, "engine/");
    const bool publicEngineHeader =
        engine && fs::path(rel).extension() != ".cpp" && !IsPrivateHeader(rel);
    std::ifstream in(root / rel);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string name = m[2];
        const std::string shown = (m[1] == "<" ? "<" : "\"") + name + (m[1] == "<" ? ">" : "\"");
        auto fault = [&](std::string why) { out.push_back({rel, lineNo, shown, std::move(why)}); };
        const bool backend = IsBackendHeader(name);
        if (above) {
            if (backend) {
                fault(
                    "a backend header: game/ and app/ reach the backends only through the "
                    "engine module that wraps them (engine/<module>/<module>.h)");
            } else if (StartsWith(name, "engine/")) {
                // engine/ui/ui.h captures ui twice and passes; engine/render/camera.h fits the
                // pattern too, but render differs from camera, so it is a fault.
                std::smatch mm;
                if (!std::regex_match(name, mm, kModuleHeader) || mm[1] != mm[2])
                    fault("not a module's public header: include engine/<module>/<module>.h");
                else if (!fs::exists(root / name))
                    fault("no such engine module");
            }
        } else if (engine) {
            // The branches are exclusive, so one include yields at most one fault.
            if (StartsWith(name, "game/") || StartsWith(name, "app/"))
                fault("engine/ knows nothing of the game: move the code down, or pass it in");
            else if (publicEngineHeader && backend)
                fault(
                    "a backend header in a public engine header: include it from the module's "
                    ".cpp files or from a private header (*_private.h)");
            else if (publicEngineHeader && StartsWith(name, "engine/") && IsPrivateHeader(name))
                fault(
                    "a private header in a public engine header: private headers are included "
                    "only by their module's own files");
        }
    }
}

}  // namespace

std::string LayerFault::Line() const {
    return file + ":" + std::to_string(line) + ": includes " + include + ": " + why;
}

bool IsBackendHeader(const std::string& include) {
    return std::regex_match(include, kBackend);
}

bool IsPrivateHeader(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // The suffix is 10 characters long; the size test runs first so that size() - 10 cannot wrap
    // below zero. For gl_private.h, 12 characters, the comparison starts at index 2.
    const bool privateName =
        name.size() > 10 && name.compare(name.size() - 10, 10, "_private.h") == 0;
    return privateName || path.find("/detail/") != std::string::npos;
}

std::vector<LayerFault> CheckLayers(const fs::path& root) {
    std::vector<std::string> files;
    for (const char* top : {"engine", "game", "app"}) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top, ec))
            if (e.is_regular_file() && IsSource(e.path()))
                files.push_back(fs::relative(e.path(), root).generic_string());
    }
    // Directory iteration has no guaranteed order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<LayerFault> out;
    for (const std::string& f : files) CheckFile(root, f, out);
    return out;
}

}  // namespace tools
