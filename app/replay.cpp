/*
 * Turns a recorded session into text and back, and sums up a scene in one 64-bit number.
 * FormatReplay writes the lines that ParseReplay reads, so the words and number forms of the two
 * must change together. LoadReplay checks a file's kind and size, then hands its whole text to
 * ParseReplay and puts the path before a fault it reports. WorldHash walks the scene through
 * MixObject; one running hash passes by reference through the Mix helpers, so the order of those
 * calls is part of the result.
 */
#include "app/replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/core.h"

namespace app {
using engine::InputEvent;

namespace {

// A replay of an hour at 60 frames a second with a move each frame is a few megabytes.
constexpr std::uintmax_t kMaxReplayBytes = 256u << 20;

// These words are the file format: ParseReplay compares against the same four. A value outside the
// enum gives "?", which it refuses as an unknown kind.
const char* KindWord(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::PointerDown: return "down";
        case InputEvent::Kind::PointerMove: return "move";
        case InputEvent::Kind::PointerUp: return "up";
        case InputEvent::Kind::KeyDown: return "key";
    }
    return "?";
}

// A word of the file as a message quotes it: at most 40 bytes, so a message stays one short line.
std::string Quoted(const std::string& word) {
    return word.size() <= 40 ? word : word.substr(0, 40) + "...";
}

// Splits at runs of whitespace, so no word is ever empty and a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// True only if the entire word is a number that fits T: "12x" stops at the x and fails, as does a
// value out of range. A minus sign passes for signed types only, so callers check the lower bound
// themselves.
template <typename T>
bool Whole(const std::string& s, T& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also reads "inf" and "nan"; the isfinite test keeps both out of event positions.
bool Number(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Takes exactly 16 digits with no "0x" prefix, the width FormatReplay pads to. 16 hex digits
// always fit in 64 bits.
bool Hex(const std::string& s, uint64_t& out) {
    if (s.size() != 16) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseClock(const std::string& date, const std::string& time, game::LocalDateTime& c) {
    int y, mo, d, h, mi, s;
    char tail;
    // The extra %c catches trailing text: "2026-12-25" fills three fields, but "2026-12-25x" fills
    // four and is refused.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3) return false;
    if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &tail) != 3) return false;
    // A second of 60 is let through, as in a leap second. `c` is written only after every range
    // check has passed.
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 60)
        return false;
    c = {y, mo, d, h, mi, s};
    return true;
}

std::string FloatText(float v) {
    // Nine significant digits give every float back exactly.
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}

// FNV-1a: xor in a byte, then multiply, with the overflow wrapping. As `h` carries over, two calls
// in a row hash the same as one call on the joined bytes.
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
}

// Hashes the value's bytes as they lie in memory, so its width counts. Pass fixed-width types
// without padding; padding bytes could differ between equal values.
template <typename T>
void MixValue(uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}

void MixFloat(uint64_t& h, float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and 0 are the same place
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    MixValue(h, bits);
}

// Hashes one object, then its children by recursion. Adding, dropping or reordering a field here
// changes the hash, and replays recorded before would no longer match.
void MixObject(uint64_t& h, const engine::GameObject& go) {
    Mix(h, go.name().data(), go.name().size());
    MixValue(h, uint8_t(go.activeSelf()));
    MixValue(h, int32_t(go.layer()));
    const engine::Transform& t = *go.transform();
    const engine::Vec3 p = t.localPosition(), s = t.localScale();
    const engine::Quat q = t.localRotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) MixFloat(h, f);
    // The child count keeps different trees apart: A holding B, followed by C, mixes the counts 1,
    // 0, 0, while A holding both B and C mixes 2, 0, 0.
    MixValue(h, int32_t(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i) MixObject(h, *t.GetChild(i)->gameObject());
}

}  // namespace

std::string FormatReplay(const Replay& r) {
    std::string out = "sketchshot-replay " + std::to_string(kReplayVersion) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "screen " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
    // ParseReplay wants exactly one word after 'language', so an empty one is left out; reading
    // the text back then leaves the field empty.
    if (!r.language.empty()) out += "language " + r.language + "\n";
    out += std::string("offline ") + (r.offline ? "1" : "0") + "\n";
    char clock[64];
    std::snprintf(clock, sizeof clock, "clock %04d-%02d-%02d %02d:%02d:%02d\n", r.clock.year,
                  r.clock.month, r.clock.day, r.clock.hour, r.clock.minute, r.clock.second);
    out += clock;
    for (const ReplayEvent& e : r.events) {
        out += "event " + std::to_string(e.frame) + " " + KindWord(e.event.kind);
        if (e.event.kind == InputEvent::Kind::KeyDown)
            out += " escape";
        else
            out += " " + FloatText(e.event.position.x) + " " + FloatText(e.event.position.y);
        out += "\n";
    }
    char end[64];
    // A zero hash means none, so the line ends after the frame count. Otherwise the zero padding
    // matters, since Hex refuses fewer than 16 digits: 0x1f is written as 000000000000001f.
    if (r.worldHash)
        std::snprintf(end, sizeof end, "end %lld %016llx\n", static_cast<long long>(r.frames),
                      static_cast<unsigned long long>(r.worldHash));
    else
        std::snprintf(end, sizeof end, "end %lld\n", static_cast<long long>(r.frames));
    out += end;
    return out;
}

// Works line by line into a local Replay and moves it to `out` only at the very end, so a failed
// parse leaves `out` as it was. The header must come first and 'end' last, with blank lines and
// comments allowed anywhere; the other settings may stand in any order, each at most once.
bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool sawHeader = false, sawSeed = false, sawScreen = false, sawEnd = false, sawClock = false;
    bool sawLanguage = false, sawOffline = false;
    // Always returns false, so a caller can set the error and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(n) + ": " + why;
        return false;
    };
    auto once = [&](bool& seen, const char* what) {
        if (seen) return fail(std::string("a second '") + what + "' line");
        seen = true;
        return true;
    };
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the '\r' of a CRLF file on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail("a NUL byte: this is no replay");
        std::vector<std::string> w = Words(line);
        // The empty test must come first, as w[0] does not exist on a blank line.
        if (w.empty() || w[0][0] == '#') continue;
        if (!sawHeader) {
            if (w[0] != "sketchshot-replay" || w.size() != 2)
                return fail("a replay starts with 'sketchshot-replay " +
                            std::to_string(kReplayVersion) + "'");
            int version;
            if (!Whole(w[1], version)) return fail("the version '" + Quoted(w[1]) + "' is no number");
            if (version != kReplayVersion)
                return fail("version " + Quoted(w[1]) + " is not one this build plays (it plays " +
                            std::to_string(kReplayVersion) + ")");
            sawHeader = true;
            continue;
        }
        if (sawEnd) return fail("'" + Quoted(w[0]) + "' after the 'end' line");
        const std::string& k = w[0];
        if (k == "seed") {
            if (!once(sawSeed, "seed")) return false;
            if (w.size() != 2 || !Whole(w[1], r.seed)) return fail("'seed' needs one whole number");
        } else if (k == "screen") {
            if (!once(sawScreen, "screen")) return false;
            if (w.size() != 3 || !Whole(w[1], r.width) || !Whole(w[2], r.height) ||
                r.width < 64 || r.height < 64 || r.width > 8192 || r.height > 8192)
                return fail("'screen' needs a width and a height from 64 to 8192 pixels");
        } else if (k == "language") {
            if (!once(sawLanguage, "language")) return false;
            if (w.size() != 2) return fail("'language' needs one English name, such as English");
            r.language = w[1];
        } else if (k == "offline") {
            if (!once(sawOffline, "offline")) return false;
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return fail("'offline' is 0 or 1");
            r.offline = w[1] == "1";
        } else if (k == "clock") {
            if (!once(sawClock, "clock")) return false;
            if (w.size() != 3 || !ParseClock(w[1], w[2], r.clock))
                return fail("'clock' needs a local date and time, such as 2026-12-25 14:20:00");
        } else if (k == "event") {
            ReplayEvent e;
            if (w.size() < 3 || !Whole(w[1], e.frame) || e.frame < 1)
                return fail("an event needs a frame number of at least 1 and a kind");
            // Equal frames are fine, so one frame can take several events: 12, 12, 20 passes, but
            // 11 after 12 fails.
            if (!r.events.empty() && e.frame < r.events.back().frame)
                return fail("frame " + Quoted(w[1]) + " comes after frame " +
                            std::to_string(r.events.back().frame) + ": events go in frame order");
            const std::string& kind = w[2];
            if (kind == "key") {
                if (w.size() != 4 || w[3] != "escape") return fail("a key event names the key: escape");
                e.event.kind = InputEvent::Kind::KeyDown;
            } else {
                if (kind == "down")
                    e.event.kind = InputEvent::Kind::PointerDown;
                else if (kind == "move")
                    e.event.kind = InputEvent::Kind::PointerMove;
                else if (kind == "up")
                    e.event.kind = InputEvent::Kind::PointerUp;
                else
                    return fail("unknown event kind '" + Quoted(kind) + "' (down, move, up or key)");
                if (w.size() != 5 || !Number(w[3], e.event.position.x) ||
                    !Number(w[4], e.event.position.y))
                    return fail("a pointer event needs an x and a y in pixels");
            }
            r.events.push_back(e);
        } else if (k == "end") {
            sawEnd = true;
            if (w.size() < 2 || w.size() > 3 || !Whole(w[1], r.frames) || r.frames < 1 ||
                (w.size() == 3 && !Hex(w[2], r.worldHash)))
                return fail("'end' needs the frames to run and the 16-digit world hash after them");
            // Checking the last event is enough, because the events are already known to be in
            // frame order. An event on the last frame itself is accepted.
            if (!r.events.empty() && r.events.back().frame > r.frames)
                return fail("an event at frame " + std::to_string(r.events.back().frame) +
                            " comes after the last frame " + Quoted(w[1]));
        } else {
            return fail("unknown line '" + Quoted(k) + "'");
        }
    }
    ++n;
    if (!sawHeader) return fail("empty: a replay starts with 'sketchshot-replay'");
    if (!sawSeed) return fail("no 'seed' line");
    if (!sawScreen) return fail("no 'screen' line");
    if (!sawClock) return fail("no 'clock' line");
    if (!sawEnd) return fail("no 'end' line: the recording was cut short");
    out = std::move(r);
    return true;
}

bool LoadReplay(const std::filesystem::path& path, Replay& out, std::string& error) {
    std::error_code ec;
    // The error_code overloads report failure without throwing. A folder is refused here too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "replay " + path.string() + ": no such file";
        return false;
    }
    // On failure file_size returns the largest value, so this test covers both cases. It runs
    // before the read because the whole file is then held in memory.
    if (std::filesystem::file_size(path, ec) > kMaxReplayBytes || ec) {
        error = "replay " + path.string() + ": too large to be a replay (or unreadable)";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // Tests `f`, not `text`: inserting an empty file sets the fail bit of `text` only, and
    // ParseReplay then reports the empty replay with its own message.
    if (!f) {
        error = "replay " + path.string() + ": cannot be read";
        return false;
    }
    if (!ParseReplay(text.str(), out, error)) {
        error = "replay " + path.string() + " " + error;
        return false;
    }
    return true;
}

// Starts from the FNV-1a offset basis, which is also the result for a scene with no roots. Roots
// are mixed in the order the scene lists them, so the same objects in another order generally hash
// differently.
uint64_t WorldHash(const engine::Scene& scene) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const engine::GameObject* root : scene.roots()) MixObject(h, *root);
    return h;
}

}  // namespace app
