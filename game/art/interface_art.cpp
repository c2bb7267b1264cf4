/*
 * Keeps one catalogue that pairs each picture's path with the function that draws it, and
 * registers the results as engine sprites. SetPackedArtFolders may start reading a pack in the
 * background; the first RegisterInterfaceArt takes that result, or reads the pack itself, and
 * draws the pictures on a few threads if no pack is usable. Paths and sprites are matched by
 * index, so the catalogue's order is what ties them together. The state lives in one unlocked
 * object, so the registering calls belong on one thread. StyleButton registers first and then
 * loads its sprites by path.
 */
#include "game/art/interface_art.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/core.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/art/art_style.h"
#include "game/art/packed_art.h"

namespace game::art {
namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// path is a borrowed pointer, so its text has to outlive the piece. The same pointer is handed to
// draw, which keeps the drawn sprite and its registered path in step.
struct Piece {
    const char* path;
    std::function<SpritePtr(const char*)> draw;
};

// Builds the list anew on each call. Its order is the order of InterfaceArtPaths and of
// DrawInterfaceArt's result, so a picture added here is registered and drawn without further
// changes in this file.
std::vector<Piece> Catalogue() {
    using L = ButtonLook;
    // The inner lambdas capture by value because they outlive this call; references to look,
    // pressed or kind would dangle.
    auto button = [](L look, bool pressed) {
        return [=](const char* p) { return DrawButton(p, look, pressed); };
    };
    auto icon = [](IconKind kind) { return [=](const char* p) { return DrawIcon(p, kind); }; };
    std::vector<Piece> pieces = {
        {kButtonPrimary, button(L::Primary, false)},
        {kButtonPrimaryPressed, button(L::Primary, true)},
        {kButtonSecondary, button(L::Secondary, false)},
        {kButtonSecondaryPressed, button(L::Secondary, true)},
        {kButtonDanger, button(L::Danger, false)},
        {kButtonDangerPressed, button(L::Danger, true)},
        {kButtonDisabled, button(L::Disabled, false)},
        {kButtonDisabledPressed, button(L::Disabled, true)},
        {kTabSelected, button(L::TabSelected, false)},
        {kTabNormal, button(L::TabNormal, false)},
        {kPanelCard, DrawCard},
        {kPanelBackdrop, DrawBackdrop},
        {kPanelTopBar, DrawTopBar},
        {kPanelChip, DrawChip},
        {kCellOwned, [](const char* p) { return DrawCell(p, true); }},
        {kCellLocked, [](const char* p) { return DrawCell(p, false); }},
        {kCellLockedItem, DrawCellLockedItem},
        {kCellSelection, DrawCellSelection},
        {kCellLight, DrawCellLight},
        {kSwitchOn, [](const char* p) { return DrawSwitch(p, true); }},
        {kSwitchOff, [](const char* p) { return DrawSwitch(p, false); }},
        {kBarTrack, DrawBarTrack},
        {kBarFill, DrawBarFill},
        {kBarHandle, DrawBarHandle},
        {kIconGold, icon(IconKind::Gold)},
        {kIconWeaponFragment, icon(IconKind::WeaponFragment)},
        {kIconScopeFragment, icon(IconKind::ScopeFragment)},
        {kIconPendantFragment, icon(IconKind::PendantFragment)},
        {kIconWeapon, icon(IconKind::Weapon)},
        {kIconScope, icon(IconKind::Scope)},
        {kIconPendant, icon(IconKind::Pendant)},
        {kIconSoundOn, icon(IconKind::SoundOn)},
        {kIconSoundOff, icon(IconKind::SoundOff)},
        {kIconVibrationOn, icon(IconKind::VibrationOn)},
        {kIconVibrationOff, icon(IconKind::VibrationOff)},
        {kIconPause, icon(IconKind::Pause)},
        {kIconGift, icon(IconKind::Gift)},
        {kIconEquipment, icon(IconKind::Equipment)},
        {kIconClose, icon(IconKind::Close)},
        {kIconArrowLeft, icon(IconKind::ArrowLeft)},
        {kIconArrowRight, icon(IconKind::ArrowRight)},
        {kIconStar, icon(IconKind::Star)},
        {kIconPlay, icon(IconKind::Play)},
        {kIconLock, icon(IconKind::Lock)},
        {kIconCheck, icon(IconKind::Check)},
        {kIconAdvert, icon(IconKind::Advert)},
        {kIconHome, icon(IconKind::Home)},
        {kIconRestart, icon(IconKind::Restart)},
        {kIconRefresh, icon(IconKind::Refresh)},
        {kIconBullet, icon(IconKind::Bullet)},
        {kIconCrosshair, icon(IconKind::Crosshair)},
        {kIconLanguage, icon(IconKind::Language)},
        {kEffectGlow, DrawGlow},
        {kEffectRays, DrawRays},
        {kTitleEmblem, DrawTitleEmblem},
        {kBackgroundLoading, DrawLoadingBackground},
        {kDrawHandOpen, [](const char* p) { return DrawHand(p, false); }},
        {kDrawHandPress, [](const char* p) { return DrawHand(p, true); }},
        {kDrawSwatch, DrawSwatch},
        {kIconEraser, DrawEraserIcon},
        {kPlayStartShooting, DrawStartShooting},
    };
    // Adds five pictures per variant, grouped by variant, so each of the five path arrays needs at
    // least kEquipmentVariants entries.
    for (int id = 0; id < kEquipmentVariants; ++id) {
        pieces.push_back(
            {kWeaponSprites[size_t(id)], [id](const char* p) { return DrawWeaponPicture(p, id); }});
        pieces.push_back({kScopeIconSprites[size_t(id)],
                          [id](const char* p) { return DrawScopePicture(p, id); }});
        pieces.push_back({kPendantSprites[size_t(id)],
                          [id](const char* p) { return DrawPendantPicture(p, id); }});
        pieces.push_back({kScopeMaskSprites[size_t(id)],
                          [id](const char* p) { return DrawScopeMask(p, id); }});
        pieces.push_back({kScopeReticleSprites[size_t(id)],
                          [id](const char* p) { return DrawScopeReticle(p, id); }});
    }
    return pieces;
}

// What reading the pack of the packed-art folders gave: its pictures (none: draw them), and why a
// pack that was there is not used.
struct PackRead {
    std::vector<SpritePtr> sprites;
    std::string refused;
};

PackRead ReadPack(const std::vector<std::filesystem::path>& folders) {
    PackRead read;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / kPackedArtFile;
        // With the error_code form an unreadable folder counts as one without a pack instead of
        // throwing.
        if (std::error_code ec; !std::filesystem::exists(file, ec)) continue;
        std::string error;
        read.sprites = ReadPackedArt(file, InterfaceArtPaths(), error);
        if (read.sprites.empty()) read.refused = file.string() + " is not used (" + error + ")";
        // The first pack found settles it, even when refused: later folders are not tried. If no
        // folder has one, both fields stay empty and the pictures are drawn without a warning.
        break;
    }
    return read;
}

struct Drawn {
    std::vector<std::string> paths;  // registered under, parallel to sprites
    std::vector<SpritePtr> sprites;
    InterfaceArtStats stats;
    std::vector<std::filesystem::path> packFolders;
    std::future<PackRead> pack;  // read since SetPackedArtFolders
};
// Built at first use, so it is ready however early a caller comes.
Drawn& State() {
    static Drawn drawn;
    return drawn;
}

void ReadOrDrawAll(Drawn& d) {
    const auto start = std::chrono::steady_clock::now();
    // get() empties the future, so a background result is used once. Without one, because no
    // thread could start or no folders were set, the reading happens here. The clock is already
    // running, so the time counts the wait for the background reading but not what it did before.
    PackRead read = d.pack.valid() ? d.pack.get() : ReadPack(d.packFolders);
    if (!read.refused.empty())
        engine::Log::Warning("Interface art: ", read.refused, "; the pictures are drawn instead");
    d.stats.packed = !read.sprites.empty();
    d.sprites = d.stats.packed ? std::move(read.sprites) : DrawInterfaceArt();
    // RegisterInterfaceArt indexes paths by sprite, so both have to follow the catalogue's order.
    d.paths = InterfaceArtPaths();
    d.stats.pictures = int(d.sprites.size());
    d.stats.drawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void SetPackedArtFolders(std::vector<std::filesystem::path> folders) {
    Drawn& d = State();
    if (d.pack.valid()) d.pack.wait();  // an earlier reading is let go
    d.pack = {};
    d.packFolders = std::move(folders);
    // With the art already loaded, or no folder to look in, no thread is started; the folders are
    // still remembered.
    if (!d.sprites.empty() || d.packFolders.empty()) return;
    // The pictures are read on a thread of their own (most of it is the kernel handing out
    // memory), so that the reading overlaps whatever the caller does before RegisterInterfaceArt.
    try {
        // launch::async is needed for the overlap: a deferred task would only start at get().
        // std::async copies the folders for the thread, so it never touches the shared state. If
        // this throws, pack stays empty and ReadOrDrawAll reads the pack itself.
        d.pack = std::async(std::launch::async, ReadPack, d.packFolders);
    } catch (const std::system_error&) {
        // No thread to be had: RegisterInterfaceArt reads it.
    }
}

void RegisterInterfaceArt() {
    Drawn& d = State();
    // Empty sprites mean "not loaded yet", so the costly part is skipped from then on, while the
    // loop below runs on each call, StyleButton's included.
    if (d.sprites.empty()) ReadOrDrawAll(d);
    ++d.stats.calls;
    for (size_t i = 0; i < d.sprites.size(); ++i)
        engine::Resources::Register<engine::Sprite>(d.paths[i], d.sprites[i]);
}

const std::vector<std::string>& InterfaceArtPaths() {
    // Filled once, and the language makes that safe when the pack's thread and another caller
    // arrive together. The returned reference stays valid until the program ends.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> all;
        for (const Piece& piece : Catalogue()) all.emplace_back(piece.path);
        return all;
    }();
    return paths;
}

// The pictures are independent, so they are drawn on a few threads (the calling thread among
// them); each thread takes the next picture not yet started.
std::vector<std::shared_ptr<engine::Sprite>> DrawInterfaceArt(int threads) {
    const std::vector<Piece> pieces = Catalogue();
    // All slots exist before the threads start and each index is written by one thread, so no lock
    // is needed and the order does not depend on which picture finishes first.
    std::vector<SpritePtr> sprites(pieces.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands out each index once; a thread that gets one past the end stops.
        for (size_t i = next++; i < pieces.size(); i = next++)
            sprites[i] = pieces[i].draw(pieces[i].path);
    };
    // hardware_concurrency may return 0 for "unknown", which the clamp raises to 1; 16 cores give
    // 4.
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 helpers.
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running (and this one) do the rest
        }
    }
    work();
    // The helpers use pieces, sprites and next by reference, so they have to finish before this
    // function returns.
    for (std::thread& t : helpers) t.join();
    return sprites;
}

std::shared_ptr<engine::Sprite> DrawInterfaceArtPicture(const std::string& path) {
    for (const Piece& piece : Catalogue())
        if (path == piece.path) return piece.draw(piece.path);
    return nullptr;
}

InterfaceArtStats GetInterfaceArtStats() {
    return State().stats;
}

void StyleButton(engine::Button& button, ButtonKind kind) {
    // Has to come before the loads below, which look the sprites up by path.
    RegisterInterfaceArt();
    const char* normal = kButtonPrimary;
    const char* pressed = kButtonPrimaryPressed;
    switch (kind) {
        case ButtonKind::Primary:
            break;
        case ButtonKind::Secondary:
            normal = kButtonSecondary;
            pressed = kButtonSecondaryPressed;
            break;
        case ButtonKind::Danger:
            normal = kButtonDanger;
            pressed = kButtonDangerPressed;
            break;
        case ButtonKind::Disabled:
            normal = kButtonDisabled;
            pressed = kButtonDisabledPressed;
            break;
    }
    using engine::Resources;
    using engine::Sprite;
    button.transition = engine::Transition::SpriteSwap;
    button.spriteState.pressedSprite = Resources::Load<Sprite>(pressed);
    // Each kind shares this disabled picture. ButtonKind::Disabled only changes the look; whether
    // the button can be pressed is not touched here.
    button.spriteState.disabledSprite = Resources::Load<Sprite>(kButtonDisabled);
    button.pressedSink = kButtonPressedSink;
    if (engine::Graphic* g = button.targetGraphic.Get()) {
        // A graphic that is not an Image gets this white tint and nothing more.
        g->tintColor = Vec4(1);
        if (auto* img = dynamic_cast<engine::Image*>(g)) {
            img->sprite = Resources::Load<Sprite>(normal);
            img->type = engine::ImageType::Sliced;
            // Only the colour turns white; the alpha is kept, so a faded button stays faded.
            img->color = Vec4(1, 1, 1, img->color.a);
        }
    }
}

}  // namespace game::art
