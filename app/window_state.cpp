/*
 * Builds the settings a window opens with from the command line or a remembered placement, and
 * moves that placement to and from a small JSON file. LoadWindowPlacement gives a placement only
 * when its checks pass, and that result is what WindowConfig takes as its second argument.
 * SaveWindowPlacement writes the same five keys that loading looks for. Nothing is kept between
 * calls, and file trouble ends in an empty or false result.
 */
#include "app/window_state.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/core.h"
#include "game/art/app_icon.h"

namespace app {
namespace fs = std::filesystem;
using engine::Log;
using engine::WindowPlacement;

namespace {

// The game is portrait: a 9 : 16 canvas, in a window no smaller than a quarter of 1080 × 1920.
constexpr float kCanvasAspect = 9.0f / 16.0f;
constexpr int kMinWidth = 270, kMinHeight = 480;
// Bounds a saved position as well: x and y may be negative, but must lie within four times this,
// from -65536 to 65536.
constexpr int kMaxSide = 16384;

}  // namespace

engine::RenderConfig WindowConfig(const Options& o,
                                  const std::optional<WindowPlacement>& remembered) {
    engine::RenderConfig c;
    c.title = "Sketch Shot";
    c.canvasAspect = kCanvasAspect;
    c.minWidth = kMinWidth;
    c.minHeight = kMinHeight;
    c.iconSize = 128;
    c.iconRgba = game::art::AppIcon(c.iconSize);
    // A size from the command line wins outright: the remembered position and fullscreen flag are
    // then ignored too, and x and y keep the defaults of RenderConfig.
    if (o.windowGiven) {
        c.width = o.windowWidth;
        c.height = o.windowHeight;
    } else if (remembered) {
        c.x = remembered->x;
        c.y = remembered->y;
        c.width = remembered->width;
        c.height = remembered->height;
        c.fullscreen = remembered->fullscreen;
    } else {
        c.width = 540;  // the shape; the window layer makes it as large as the display allows
        c.height = 960;
        c.fitToDisplay = true;
    }
    return c;
}

std::optional<WindowPlacement> LoadWindowPlacement(const fs::path& file) {
    std::error_code ec;
    // With an error_code the check does not throw; a path that cannot be examined counts as a
    // missing file.
    if (!fs::exists(file, ec)) return std::nullopt;
    auto ignore = [&](const std::string& why) -> std::optional<WindowPlacement> {
        Log::Info("window: ", file.string(), " ", why, "; the window starts at its first size");
        return std::nullopt;
    };
    std::ifstream in(file);
    // The last argument turns parse exceptions off, so broken or empty text comes back as a
    // discarded value.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return ignore("is not a JSON object");
    WindowPlacement p;
    for (auto [key, field] : {std::pair{"x", &p.x}, std::pair{"y", &p.y},
                              std::pair{"width", &p.width}, std::pair{"height", &p.height}}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return ignore(std::string("has no whole number \"") + key + "\"");
        // The range is checked in 64 bits, before narrowing: 4294967936 is refused here, where a
        // plain cast to int would make it a believable 640.
        const int64_t v = it->get<int64_t>();
        if (v < -kMaxSide * 4 || v > kMaxSide * 4)
            return ignore(std::string("has \"") + key + "\" out of range");
        *field = int(v);
    }
    if (p.width < 64 || p.height < 64 || p.width > kMaxSide || p.height > kMaxSide)
        return ignore("holds a size no window can have");
    // This key may be absent, which leaves the field at its default; a value of the wrong type
    // rejects the whole file.
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) return ignore("has a \"fullscreen\" that is not true or false");
        p.fullscreen = it->get<bool>();
    }
    return p;
}

bool SaveWindowPlacement(const fs::path& file, const WindowPlacement& p) {
    const nlohmann::json j = {{"x", p.x},
                              {"y", p.y},
                              {"width", p.width},
                              {"height", p.height},
                              {"fullscreen", p.fullscreen}};
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << '\n';
        // Flushing here brings out a full disk while it can still be reported; a file that failed
        // to open ends up here too.
        if (!out.flush()) {
            Log::Warning("window: cannot write ", tmp.string(), "; the window's place is not kept");
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        Log::Warning("window: cannot write ", file.string(), ": ", ec.message());
        // This reuses ec, so the reason for the failed rename has to be logged first.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace app
