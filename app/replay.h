#pragma once
// Recorded sessions: the seed, the device a session ran on, and every input event with the frame
// that took it in, so that a headless run plays the session again exactly.
//
// The file is text, one record a line:
//   sketchshot-replay 1
//   seed 42
//   screen 540 960
//   language English
//   offline 0
//   clock 2026-12-25 14:20:00
//   event 12 down 270.5 480.25        (down, move and up carry a position in pixels)
//   event 20 key escape
//   end 600 0123456789abcdef          (frames run, and the world hash after the last one)
// An 'end' line without a hash makes an input script: it plays, and nothing checks where the world
// ends up (recording its replay gives the hash). Lines starting with '#' and blank lines are
// skipped. Events come in the order they were
// injected; frame numbers never go down.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/tables/game_clock.h"

namespace engine {
class Scene;
}

namespace app {

inline constexpr int kReplayVersion = 1;

struct ReplayEvent {
    int64_t frame = 1;  ///< the frame whose start takes the event in (1 = the first frame)
    engine::InputEvent event;
};

struct Replay {
    uint64_t seed = 0;
    int width = 540, height = 960;
    std::string language;
    bool offline = false;
    game::LocalDateTime clock;
    std::vector<ReplayEvent> events;
    int64_t frames = 0;
    uint64_t worldHash = 0;  ///< 0: none (an input script)
};

/// The file's text for `replay`.
std::string FormatReplay(const Replay& replay);
/// Reads a replay's text; on a fault returns false with one line ("line 3: ...") in `error`.
bool ParseReplay(const std::string& text, Replay& out, std::string& error);
/// Reads a replay file; the error names the file.
bool LoadReplay(const std::filesystem::path& path, Replay& out, std::string& error);

/// A hash of what the scene holds: every object's name, activity, layer and local placement,
/// depth first in child order. Equal worlds have equal hashes.
uint64_t WorldHash(const engine::Scene& scene);

}  // namespace app
