#pragma once
// The automated player: plays the game from launch as a player does, only through injected
// pointer input. It taps through the panels by the words (or pictures) on their buttons, reads
// each group's clues as the drawing screen shows them and paints a stroke on the mannequin,
// scans the city through the scope, and fires only at a person whose visible features match
// every clue of a group still to be completed. It reads what a player sees: the texts on the
// screen and the figures in view (sight.h), never who is a target.
//
// One line per level goes to stdout when the level ends, and a summary at the end:
//   level 3 target 7: 2 shots, 1 hit, 1 head shot, won in 21.4 s
//   level 4 target 7: 9 shots, 9 hits, 0 head shots, lost after 600.1 s: out of time (group 1's
//     face was never seen) (21 restarts on the way: group 1's face was never seen)
//   autoplay: 2 levels, 1 won, 1 lost, win rate 50.0 %, 0 shots at non-targets
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Renderer;
}

namespace app::autoplay {

struct Settings {
    /// Levels to play (a level lost and played again counts again; a restart of a level whose
    /// clue cannot be seen does not); 0: play on until the session ends.
    int levels = 0;
    /// A PNG of each panel as it first appears in a level goes here; empty: none.
    std::string shotsDir;
    /// Seeds the player's own choices (which contract, when to watch a video for triple gold).
    uint64_t seed = 1;
    /// Game seconds on the shooting screen, over all its tries, before a level counts as lost
    /// by time. = 600
    double levelSeconds = 600;
    /// Game seconds a try goes on without a target down before the level is restarted (the
    /// same clues, the persons placed anew): someone whose clue never shows. = 20
    double trySeconds = 20;
};

struct Totals {
    int levels = 0, won = 0, lost = 0;
    int shots = 0;
    /// Shots after which the game failed the level at once: a person who was not a target hit.
    int shotsAtNonTargets = 0;
};

class Player {
public:
    /// `renderer` takes the panel pictures; null: none (headless).
    Player(const Settings& settings, engine::Renderer* renderer);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Before frame `frame` runs: looks at the screen and injects the pointer events of this frame.
    void BeforeFrame(int64_t frame);
    /// After the frame is drawn and before it is shown: takes the pictures due.
    void AfterFrame(int64_t frame);
    /// Every level asked for has been played.
    bool Finished() const;
    const Totals& totals() const;
    /// "autoplay: 10 levels, 10 won, 0 lost, win rate 100.0 %, 0 shots at non-targets"
    std::string Summary() const;
    /// False when a picture could not be saved.
    bool picturesSaved() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace app::autoplay
