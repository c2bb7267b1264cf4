#pragma once
// What the automated player reads off the interface: the buttons a tap would reach now (shown,
// interactable, and the top-most element under their centre), their words in the language on
// screen or the picture of an icon-only button, the texts of the screens, and a full-screen
// advert's close button once it can be pressed.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine

namespace app::autoplay {

struct SeenButton {
    engine::GameObject* object = nullptr;
    engine::Vec2 centre{0, 0};  ///< screen pixels, bottom-left origin
    std::vector<std::string> words;  ///< the texts shown on it
    std::vector<const engine::Sprite*> pictures;  ///< the pictures shown on it
};

/// Every button a tap at its centre would reach now: shown, interactable, not under another
/// element, a banner or a full-screen advert.
std::vector<SeenButton> TappableButtons();
/// The button among `buttons` that shows `words` (one of its texts, exactly), or none.
const SeenButton* WithWords(const std::vector<SeenButton>& buttons, const std::string& words);
/// The button among `buttons` that shows the picture at `path`, or none.
const SeenButton* WithPicture(const std::vector<SeenButton>& buttons, const char* path);

/// The interface text of `key` in the language on screen.
std::string Words(const std::string& key);

/// A shown element's centre on the screen, pixels.
engine::Vec2 CentreOf(const engine::GameObject& object);
/// Shown: active in the hierarchy.
bool Shown(const engine::GameObject* object);
/// The text shown by `text`, or "" when it is not on the screen.
std::string Read(const engine::Text* text);
/// The leading whole number in `text` ("+300", "2/3"); the second after a "/" in `second`.
std::optional<int> NumberIn(const std::string& text, int* second = nullptr);

/// A full-screen advert covers the game.
bool AdvertShowing();
/// Where to tap to close the full-screen advert: its close button once it is drawn active (an
/// interstitial's after its countdown, a rewarded advert's once the reward is earned).
std::optional<engine::Vec2> AdvertCloseButton();

}  // namespace app::autoplay
