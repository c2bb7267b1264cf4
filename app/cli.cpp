/*
 * Turns the program's arguments into an options record or one error message, and holds the help
 * text. The parser walks the arguments once, left to right: it splits off a value written after
 * "=", looks the name up in a table that says whether a value is due, then stores the converted
 * value in its branch. Small strict number readers do the conversion, and the branches add the
 * ranges. Rules that involve several options run after the walk, so they do not depend on the
 * order on the command line. The first failure ends the parse.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <map>

namespace app {
namespace {

// Succeeds only when the whole text is one number: from_chars stops at the first character that
// does not fit, so "12abc" leaves p short of the end and is refused. Empty text, a leading space
// or "+", and values outside 64 bits fail too. On failure out may be untouched or hold the part
// read, so callers test the result before they use it.
bool ParseInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Covers the full unsigned 64-bit range, so a seed such as 18446744073709551615 is accepted
// although ParseInt would refuse it.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    // from_chars for double is in libstdc++ 11+.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan". The isfinite test is needed because a NaN would slip
    // past a caller's "s <= 0" check, every such comparison being false.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" fails because "960x2"
// is not a whole number. The range is checked in 64 bits before narrowing to int, and w and h are
// written only on success.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int64_t a, b;
    if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

// The text begins right after the opening parenthesis so that no blank line comes first, and it
// ends with a newline. It is kept by hand: an option added to the parser has to be described here
// as well.
std::string UsageText() {
    return R"(Usage: sketchshot [options]

Modes (default: a window where there is a display, else an offscreen session):
  --headless              no window and no GL: logic only, a fixed 1/60 s per frame
  --offscreen             real rendering with no display (for screenshots)
  --ui-gallery            show the user-interface gallery instead of the game
  --autoplay              play automatically, as a player does, through injected taps and
                          drags: one line per level and a summary (headless, offscreen or
                          in a window; it plays on until --levels, --frames, --seconds or
                          Ctrl+C)
  --levels N              with --autoplay: stop after N levels (a level lost and played
                          again counts again)
  --autoplay-shots DIR    with --autoplay: save a PNG of each panel as it first appears in a
                          level to DIR, numbered and named by panel (offscreen or windowed:
                          a headless session has no pictures)

Session:
  --frames N              stop after N frames (headless default: 600)
  --seconds S             stop after S seconds (game time when headless)
  --seed N                random seed; a seeded headless run repeats exactly
  --max-fps N             frames per second at most (default 60 in a window, no cap
                          offscreen or headless, where frames are fixed steps; 0: no cap)
  --screenshot PATH       save a PNG of a frame; follow with --at-frame N (repeatable;
  --at-frame N            without --at-frame, the last frame)

Replays:
  --record FILE           write the seed, the device and every input event with its frame
                          to FILE, and the world's hash at the end
  --replay FILE           play a recorded session again (headless unless --offscreen); it
                          stops with exit code 1 if the world ends up different (with
                          --record, the replayed session is recorded anew)

Set-up:
  --data-dir DIR          profile, event log and game log (default: $XDG_DATA_HOME/sketchshot,
                          else ~/.local/share/sketchshot)
  --assets DIR            the packaged assets folder
  --window WxH            window size in pixels (default: the last size, else 9:16
                          fitted to the screen)
  --system-language NAME  the system language as an English name (e.g. English, Russian)
  --offline               act as if the device had no network
  --log-level LEVEL       debug, info, warning, error or off (default info)
  --help                  this text
  --version               the version
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r with the message set. The options read before the failure are still in
    // it, so a caller has to look at the error before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // True means the option takes a value. A new option needs an entry here and a branch in the
    // chain below: without the entry it is refused as unknown, without the branch it is accepted
    // and does nothing.
    static const std::map<std::string, bool> known = {{"--headless", false},
                                                      {"--offscreen", false},
                                                      {"--ui-gallery", false},
                                                      {"--autoplay", false},
                                                      {"--offline", false},
                                                      {"--help", false},
                                                      {"--version", false},
                                                      {"--frames", true},
                                                      {"--seconds", true},
                                                      {"--seed", true},
                                                      {"--data-dir", true},
                                                      {"--assets", true},
                                                      {"--window", true},
                                                      {"--screenshot", true},
                                                      {"--at-frame", true},
                                                      {"--system-language", true},
                                                      {"--log-level", true},
                                                      {"--max-fps", true},
                                                      {"--record", true},
                                                      {"--replay", true},
                                                      {"--levels", true},
                                                      {"--autoplay-shots", true},
                                                      {"-h", false}};
    bool lastWasScreenshot = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i], value;
        // Kept apart from the value itself so that "--data-dir=" counts as a given but empty
        // value, and does not swallow the next argument.
        bool inlineValue = false;
        // Only names starting with "--" are split, and only at the first "=":
        // "--screenshot=a=b.png" gives the value "a=b.png".
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        auto it = known.find(flag);
        if (it == known.end()) return fail("unknown option '" + args[i] + "' (see --help)");
        if (it->second) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) return fail(flag + " needs a value (see --help)");
                // The next argument is taken as it stands, even with a leading dash, so "--max-fps
                // -1" gets that option's own range message. Advancing i keeps the loop from
                // reading the value as an option.
                value = args[++i];
            }
        } else if (inlineValue) {
            return fail(flag + " takes no value");
        }
        bool screenshotFlag = false;
        if (flag == "--headless" || flag == "--offscreen") {
            Mode m = flag == "--headless" ? Mode::Headless : Mode::Offscreen;
            // Repeating the same mode is fine; only the two different ones clash.
            if (o.mode != Mode::Auto && o.mode != m)
                return fail("--headless and --offscreen exclude each other");
            o.mode = m;
        } else if (flag == "--ui-gallery") {
            o.uiGallery = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad argument later on still yields an error.
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--frames") {
            int64_t n;
            if (!ParseInt(value, n) || n < 1)
                return fail("--frames needs a whole number of at least 1, not '" + value + "'");
            o.frames = n;
        } else if (flag == "--seconds") {
            double s;
            if (!ParseDouble(value, s) || s <= 0)
                return fail("--seconds needs a number above 0, not '" + value + "'");
            o.seconds = s;
        } else if (flag == "--max-fps") {
            int64_t n;
            if (!ParseInt(value, n) || n < 0 || n > 1000)
                return fail("--max-fps needs a whole number from 0 (no cap) to 1000, not '" +
                            value + "'");
            o.maxFps = int(n);
        } else if (flag == "--seed") {
            uint64_t s;
            if (!ParseUnsigned(value, s))
                return fail("--seed needs a whole number of at least 0, not '" + value + "'");
            o.seed = s;
        } else if (flag == "--data-dir" || flag == "--assets") {
            if (value.empty()) return fail(flag + " needs a folder");
            (flag == "--data-dir" ? o.dataDir : o.assetsDir) = value;
        } else if (flag == "--window") {
            o.windowGiven = true;
            if (!ParseSize(value, o.windowWidth, o.windowHeight))
                return fail(
                    "--window needs WIDTHxHEIGHT between 64 and 8192, such as 540x960, not '" +
                    value + "'");
        } else if (flag == "--screenshot") {
            if (value.empty()) return fail("--screenshot needs a file path");
            // -1 stands for no frame chosen. It cannot clash with a real choice, since --at-frame
            // accepts only 1 and up.
            o.screenshots.push_back({value, -1});
            screenshotFlag = true;
        } else if (flag == "--at-frame") {
            int64_t n;
            // Holds only directly after a --screenshot, which also guarantees that back() exists.
            // "--screenshot a.png --at-frame 5 --at-frame 9" fails at the second --at-frame.
            if (!lastWasScreenshot) return fail("--at-frame must follow a --screenshot PATH");
            if (!ParseInt(value, n) || n < 1)
                return fail("--at-frame needs a frame number of at least 1, not '" + value + "'");
            o.screenshots.back().atFrame = n;
        } else if (flag == "--system-language") {
            if (value.empty())
                return fail("--system-language needs a language name, such as English");
            o.systemLanguage = value;
        } else if (flag == "--record" || flag == "--replay") {
            // An empty path is refused because the checks after the loop read an empty replayPath
            // as no replay asked for.
            if (value.empty()) return fail(flag + " needs a file path");
            (flag == "--record" ? o.recordPath : o.replayPath) = value;
        } else if (flag == "--levels") {
            int64_t n;
            if (!ParseInt(value, n) || n < 1 || n > 1000000)
                return fail("--levels needs a whole number from 1 to 1000000, not '" + value + "'");
            o.levels = int(n);
        } else if (flag == "--autoplay-shots") {
            if (value.empty()) return fail("--autoplay-shots needs a folder");
            o.autoplayShots = value;
        } else if (flag == "--log-level") {
            if (!engine::Log::ParseLevel(value, o.logLevel))
                return fail("--log-level needs debug, info, warning, error or off, not '" + value +
                            "'");
        }
        // Set on every pass, so any option in between cuts the link between a --screenshot and a
        // later --at-frame.
        lastWasScreenshot = screenshotFlag;
    }
    if (!o.replayPath.empty()) {
        // A replay brings its own session: what would change it is refused, not ignored.
        const std::pair<bool, const char*> fixed[] = {
            {o.frames.has_value(), "--frames"},         {o.seconds.has_value(), "--seconds"},
            {o.seed.has_value(), "--seed"},             {o.windowGiven, "--window"},
            {!o.systemLanguage.empty(), "--system-language"}, {o.offline, "--offline"},
            {o.autoplay, "--autoplay"},                 {o.uiGallery, "--ui-gallery"}};
        // Names the first clash in the order of the list above, not of the command line.
        for (auto [given, name] : fixed)
            if (given) return fail(std::string(name) + " cannot go with --replay: the replay sets it");
        // Has to come before the pixel checks below: a --replay with --screenshot and no
        // --offscreen becomes headless here and is then refused there.
        if (o.mode == Mode::Auto) o.mode = Mode::Headless;
    }
    // When both are given without --autoplay, the message names --levels.
    if (!o.autoplay && (o.levels || !o.autoplayShots.empty()))
        return fail(std::string(o.levels ? "--levels" : "--autoplay-shots") +
                    " goes with --autoplay");
    if (o.autoplay && o.uiGallery) return fail("--autoplay and --ui-gallery exclude each other");
    // Only a settled headless mode is refused. Mode::Auto passes, since whether there is a display
    // is not decided here.
    if (o.mode == Mode::Headless && !o.autoplayShots.empty())
        return fail(
            "--autoplay-shots needs pixels: use --offscreen (or a window) instead of --headless");
    if (o.mode == Mode::Headless && !o.screenshots.empty())
        return fail(
            "--screenshot needs pixels: use --offscreen (or a window) instead of --headless");
    return r;
}

}  // namespace app
