#pragma once
// What the automated player sees: the clue words it has read and what they look like, and the
// persons in view through the main camera with the parts of them that are not hidden behind
// something. It reads only what a player sees on the screen: the figures' drawn meshes, textures,
// colours and hand items, where they stand, which way they face. Never who is a target, a
// person's kind or the level's assignment of clues.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace app::autoplay {

/// The kinds of feature a clue names, in the order the clue table numbers them.
enum class Feature { Body = 0, Face = 1, Hair = 2, Legs = 3, RightHand = 4, LeftHand = 5 };
constexpr int kFeatureCount = 6;

/// One way a feature can look, as it is drawn: its mesh, its pattern and its colour (a hand
/// item by the item it is). Two looks are the same when they are drawn the same.
struct Look {
    Feature feature = Feature::Body;
    const void* mesh = nullptr;     ///< the drawn mesh (or the hand item's template); none = bare
    const void* texture = nullptr;  ///< the garment's pattern; none where the feature has none
    engine::Vec4 color{1};
    /// Body and legs: which of the two slots carries the garment (0 garment only, 1 skin then
    /// garment, 2 garment then skin); -1 bare skin, no garment. 0 for the other features.
    int materialType = 0;
    bool operator==(const Look&) const = default;
};

/// What each clue text means: the looks a player pictures on reading it. Built from the game's
/// clue table and its parts catalogue in the language on screen.
class Lexicon {
public:
    /// From the loaded content and the scene's parts catalogue (after the scene has started).
    static Lexicon FromGame();
    /// The looks the text names (several when records share a text); empty for an unknown text.
    std::vector<Look> Meaning(const std::string& text) const;
    /// Every text that names this look (more than one when records are drawn alike).
    std::vector<std::string> Naming(const Look& look) const;
    /// Number of (text, look) pairs known.
    size_t size() const { return words_.size(); }

private:
    std::vector<std::pair<std::string, Look>> words_;
};

/// A person in view.
struct SeenPerson {
    /// Stays the same for one person from frame to frame (its root object's id).
    uint64_t id = 0;
    engine::Vec3 head{0}, chest{0};  ///< world points to aim at
    /// The same in screen pixels, from the bottom-left as Camera::WorldToScreenPoint and the
    /// pointer give them.
    engine::Vec2 headOnScreen{0}, chestOnScreen{0};
    bool headVisible = false, chestVisible = false;  ///< a ray from the camera reaches them first
    float distance = 0;  ///< from the camera to the chest, metres
    /// Standing, as its pose shows: false once the figure lies fallen (a shot rag doll drops
    /// within about a second, so a person just killed may still read true for a few frames).
    bool alive = true;
    /// How the figure moves over the ground, metres per second, from where it stood when last
    /// looked at (zero when first seen).
    engine::Vec3 velocity{0};
    /// What can be seen of each feature now: none when it is out of view, hidden behind something
    /// or turned away (a face seen from behind).
    std::optional<Look> seen[kFeatureCount];
};

/// Everyone in the main camera's view this frame, nearest first (while the scope is up, its lens
/// is the view: the rest of the screen is the mask). Empty without a main camera or a level in
/// place. Call it at most once a frame for velocities that follow the frames (a
/// second call in the same frame gives the same velocities).
std::vector<SeenPerson> LookAround();

/// How a person compares with the clues of one group.
enum class Verdict { Matches, RuledOut, CannotTell };
/// Matches: every clue's feature is seen and looks as the clue says. RuledOut: some feature is
/// seen and looks otherwise. CannotTell: neither yet (a feature out of sight). A clue with no
/// looks (a text that means nothing) never matches, and no clues at all tell nothing.
Verdict Compare(const SeenPerson& person, const std::vector<std::vector<Look>>& groupClues);

}  // namespace app::autoplay
