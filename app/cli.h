#pragma once
// The command line of sketchshot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace app {

enum class Mode {
    Auto,       ///< a window where there is a display, else an offscreen session
    Windowed,   ///< an SDL window
    Offscreen,  ///< real GLES pixels with no display (screenshots)
    Headless,   ///< no window and no GL at all
};

struct Screenshot {
    std::string path;
    int64_t atFrame = -1;  ///< -1: the last frame of the session
};

struct Options {
    Mode mode = Mode::Auto;
    std::optional<int64_t> frames;  ///< stop after this many frames
    std::optional<double> seconds;  ///< stop after this many seconds
    std::optional<uint64_t> seed;   ///< random seed; a seeded headless run repeats exactly
    std::string dataDir;            ///< empty: the default data folder
    std::string assetsDir;          ///< empty: found next to the program
    int windowWidth = 540, windowHeight = 960;
    bool windowGiven = false;   ///< --window was given: it wins over the remembered size
    std::optional<int> maxFps;  ///< frames per second at most; 0 no cap; empty: by mode
    std::vector<Screenshot> screenshots;
    std::string systemLanguage;  ///< empty: from the locale
    bool offline = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool help = false, version = false;
    bool autoplay = false;
    std::optional<int> levels;   ///< --levels: levels the automated player plays; empty: no limit
    std::string autoplayShots;   ///< --autoplay-shots: a PNG of each panel it passes goes here
    bool uiGallery = false;
    std::string recordPath;  ///< --record: write the session's seed and input events here
    std::string replayPath;  ///< --replay: play a recorded session again
};

struct ParseResult {
    Options options;
    std::string error;  ///< one line; non-empty means exit code 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The --help text.
std::string UsageText();

}  // namespace app
