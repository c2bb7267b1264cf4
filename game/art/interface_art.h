#pragma once
// The game's interface art, drawn in code: buttons, panels, bars, icons, effects, the title
// emblem, the loading background and the equipment pictures. Every picture is an engine::Sprite
// registered under its path in art_paths.h. The build draws them once into a pack
// (packed_art.h) that a start reads in a few milliseconds; without one they are drawn at start-up
// (tens of milliseconds).
//
//   game::art::SetPackedArtFolders({generatedAssets});      // where a pack may lie
//   game::art::RegisterInterfaceArt();                       // once at start-up
//   auto coin = engine::Resources::Load<engine::Sprite>(game::art::kIconGold);
//   game::art::StyleButton(*button, game::art::ButtonKind::Primary);
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/art/art_paths.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game::art {

/// Folders of generated assets where RegisterInterfaceArt looks for the pack drawn at build time
/// (kPackedArtFile under each, the first one found). = none: the pictures are drawn. Unless the
/// art is registered already, the pack is read from now on, on a thread of its own: call it as
/// early as the folders are known, and RegisterInterfaceArt waits only for what is left.
void SetPackedArtFolders(std::vector<std::filesystem::path> folders);

/// Reads every picture from the pack of the packed-art folders, or draws it when there is no
/// pack that fits this build (logged when one is there but refused); first call only. Registers
/// each with Resources::Register<Sprite>. Later calls read or draw nothing and register the same
/// sprites again, which also brings them back after Resources::ClearAssets. CPU only: no GL,
/// works headless.
void RegisterInterfaceArt();

/// Every path RegisterInterfaceArt registers, in drawing order.
const std::vector<std::string>& InterfaceArtPaths();

/// Draws every picture afresh, in the order of InterfaceArtPaths, without registering anything
/// (tools and benchmarks). `threads` <= 0 uses up to four of the machine's cores.
std::vector<std::shared_ptr<engine::Sprite>> DrawInterfaceArt(int threads = 0);

/// Draws the one picture registered under `path` afresh (null for a path not listed).
std::shared_ptr<engine::Sprite> DrawInterfaceArtPicture(const std::string& path);

/// What the calls so far cost.
struct InterfaceArtStats {
    int pictures = 0;             ///< pictures read or drawn (by the first call)
    double drawMilliseconds = 0;  ///< wall time RegisterInterfaceArt spent reading or drawing
    int calls = 0;                ///< RegisterInterfaceArt calls
    bool packed = false;          ///< read from a pack rather than drawn
};
InterfaceArtStats GetInterfaceArtStats();

enum class ButtonKind { Primary, Secondary, Danger, Disabled };
/// Gives a button the art's look: its target Image shows the 9-sliced picture of `kind` (colour
/// white, so the picture's own colours show), swaps to the pressed picture while held and to the
/// disabled one when not interactable, and sinks kButtonPressedSink. Registers the art first if
/// needed. A button whose target graphic is not an Image keeps its graphic; only the transition
/// is set.
void StyleButton(engine::Button& button, ButtonKind kind);

}  // namespace game::art
