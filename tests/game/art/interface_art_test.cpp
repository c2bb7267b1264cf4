/*
 * Registers the interface pictures and inspects their pixels: sizes, clear or painted corners,
 * stretchable middles, scope lenses, pressed buttons and the colour hidden under transparent
 * edges. Pictures are reached through Resources by path, and InterfaceArtPaths() gives the full
 * list that the expectations are held against. The asset registry is global, so the main fixture
 * clears it before registering and again afterwards. Drawing happens once per process and later
 * registrations hand back the same sprites, which one test checks through the statistics. The last
 * test leaves the pixels and drives a styled button with pointer input.
 */
#include "game/art/interface_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_fixture.h"

namespace game::art {
namespace {

using engine::Resources;
using engine::Sprite;
using engine::Texture;
using engine::Vec4;

// Returns the channels as 0..1. Row 0 is the top of the picture, so larger y goes down and the
// bottom edge is at height - 1.
Vec4 Pixel(const Texture& t, int x, int y) {
    const uint8_t* p = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}
// Rec. 709 weights on the stored values. Alpha is ignored, so the colour kept under a fully
// transparent pixel can be compared too.
float Luma(Vec4 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

/// The share of painted pixels (alpha above a half) in the middle half of a picture.
float MiddleCover(const Texture& t) {
    // In a 128 x 128 picture this looks at 32..95 both ways, 4096 pixels, so the 0.15 asked of
    // icons means at least 615 painted ones.
    int painted = 0, all = 0;
    for (int y = t.height() / 4; y < t.height() * 3 / 4; ++y)
        for (int x = t.width() / 4; x < t.width() * 3 / 4; ++x, ++all)
            painted += Pixel(t, x, y).a > 0.5f;
    return float(painted) / float(all);
}

// Picks the checks a picture gets: only Sliced may and must have borders, only Icon must fill its
// middle, and Solid turns the corner test round.
enum class Kind {
    Icon,    // transparent corners, painted middle
    Sliced,  // 9-slice borders; transparent corners
    Solid,   // painted to every corner
    Lines,   // transparent corners, thin lines only (the scope reticles)
};
struct Expected {
    const char* path;
    int width, height;
    Kind kind;
};
// Has to stay in step with InterfaceArtPaths(): a picture added or removed on one side only fails
// the first test. The numbered weapon, scope and pendant pictures are not here; that test adds
// them in a loop.
const Expected kExpected[] = {
    {kButtonPrimary, 128, 128, Kind::Sliced},
    {kButtonPrimaryPressed, 128, 128, Kind::Sliced},
    {kButtonSecondary, 128, 128, Kind::Sliced},
    {kButtonSecondaryPressed, 128, 128, Kind::Sliced},
    {kButtonDanger, 128, 128, Kind::Sliced},
    {kButtonDangerPressed, 128, 128, Kind::Sliced},
    {kButtonDisabled, 128, 128, Kind::Sliced},
    {kButtonDisabledPressed, 128, 128, Kind::Sliced},
    {kTabSelected, 128, 128, Kind::Sliced},
    {kTabNormal, 128, 128, Kind::Sliced},
    {kPanelCard, 160, 160, Kind::Sliced},
    {kPanelBackdrop, 8, 8, Kind::Solid},
    {kPanelTopBar, 128, 128, Kind::Sliced},
    {kPanelChip, 112, 80, Kind::Sliced},
    {kCellOwned, 128, 128, Kind::Sliced},
    {kCellLocked, 128, 128, Kind::Sliced},
    {kCellLockedItem, 280, 280, Kind::Icon},
    {kCellSelection, 128, 128, Kind::Sliced},
    {kCellLight, 160, 160, Kind::Sliced},
    {kSwitchOn, 208, 104, Kind::Icon},
    {kSwitchOff, 208, 104, Kind::Icon},
    {kBarTrack, 96, 56, Kind::Sliced},
    {kBarFill, 96, 56, Kind::Sliced},
    {kBarHandle, 96, 96, Kind::Icon},
    {kIconGold, 128, 128, Kind::Icon},
    {kIconWeaponFragment, 128, 128, Kind::Icon},
    {kIconScopeFragment, 128, 128, Kind::Icon},
    {kIconPendantFragment, 128, 128, Kind::Icon},
    {kIconWeapon, 128, 128, Kind::Icon},
    {kIconScope, 128, 128, Kind::Icon},
    {kIconPendant, 128, 128, Kind::Icon},
    {kIconSoundOn, 128, 128, Kind::Icon},
    {kIconSoundOff, 128, 128, Kind::Icon},
    {kIconVibrationOn, 128, 128, Kind::Icon},
    {kIconVibrationOff, 128, 128, Kind::Icon},
    {kIconPause, 128, 128, Kind::Icon},
    {kIconGift, 128, 128, Kind::Icon},
    {kIconEquipment, 128, 128, Kind::Icon},
    {kIconClose, 128, 128, Kind::Icon},
    {kIconArrowLeft, 128, 128, Kind::Icon},
    {kIconArrowRight, 128, 128, Kind::Icon},
    {kIconStar, 128, 128, Kind::Icon},
    {kIconPlay, 128, 128, Kind::Icon},
    {kIconLock, 128, 128, Kind::Icon},
    {kIconCheck, 128, 128, Kind::Icon},
    {kIconAdvert, 128, 128, Kind::Icon},
    {kIconHome, 128, 128, Kind::Icon},
    {kIconRestart, 128, 128, Kind::Icon},
    {kIconRefresh, 128, 128, Kind::Icon},
    {kIconBullet, 128, 128, Kind::Icon},
    {kIconCrosshair, 128, 128, Kind::Icon},
    {kIconLanguage, 128, 128, Kind::Icon},
    {kEffectGlow, 128, 128, Kind::Icon},
    {kEffectRays, 128, 128, Kind::Icon},
    {kTitleEmblem, 384, 384, Kind::Icon},
    {kBackgroundLoading, 360, 640, Kind::Solid},
    {kDrawHandOpen, 160, 160, Kind::Icon},
    {kDrawHandPress, 160, 160, Kind::Icon},
    {kDrawSwatch, 128, 128, Kind::Icon},
    {kIconEraser, 128, 128, Kind::Icon},
    {kPlayStartShooting, 256, 256, Kind::Icon},
};

// Clearing on both sides keeps sprites of other tests out of these and these out of others.
class InterfaceArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ClearAssets();
        RegisterInterfaceArt();
    }
    void TearDown() override { Resources::ClearAssets(); }
};

TEST_F(InterfaceArtTest, EveryListedPictureIsRegisteredAtItsSize) {
    std::set<std::string> listed;
    // An ASSERT inside the lambda leaves only this call, so one missing picture does not hide the
    // state of the rest. The path is noted first and still counts as listed.
    auto expect = [&](const char* path, int w, int h, Kind kind) {
        SCOPED_TRACE(path);
        listed.insert(path);
        auto s = Resources::Load<Sprite>(path);
        ASSERT_TRUE(s && s->texture);
        const Texture& t = *s->texture;
        EXPECT_EQ(t.width(), w);
        EXPECT_EQ(t.height(), h);
        EXPECT_EQ(s->name, path);
        EXPECT_EQ(s->rect.width, float(w));
        EXPECT_EQ(s->pixelsPerUnit, 100.0f);
        EXPECT_EQ(s->hasBorder(), kind == Kind::Sliced);
        // The largest of the four alphas, so comparing it with zero proves that all four corners
        // are clear.
        const float corner = std::max({Pixel(t, 0, 0).a, Pixel(t, w - 1, 0).a, Pixel(t, 0, h - 1).a,
                                       Pixel(t, w - 1, h - 1).a});
        if (kind == Kind::Solid) {
            EXPECT_GT(Pixel(t, 0, 0).a, 0.5f);
            EXPECT_GT(Pixel(t, w - 1, h - 1).a, 0.5f);
        } else if (std::string(path) != kPanelTopBar) {  // the bar's top runs to the edge
            EXPECT_EQ(corner, 0.0f);
        }
        if (kind == Kind::Icon) {
            EXPECT_GT(MiddleCover(t), 0.15f);
        }
    };
    for (const Expected& e : kExpected) expect(e.path, e.width, e.height, e.kind);
    for (int id = 0; id < kEquipmentVariants; ++id) {
        expect(kWeaponSprites[size_t(id)], 256, 128, Kind::Icon);
        expect(kScopeIconSprites[size_t(id)], 128, 128, Kind::Icon);
        expect(kPendantSprites[size_t(id)], 128, 128, Kind::Icon);
        // The mask is Solid because the tube reaches the corners; its clear lens is checked by the
        // scope test.
        expect(kScopeMaskSprites[size_t(id)], kScopeSpriteSize, kScopeSpriteSize, Kind::Solid);
        expect(kScopeReticleSprites[size_t(id)], kScopeSpriteSize, kScopeSpriteSize, Kind::Lines);
    }
    // Nothing registered beyond the listed paths, and nothing listed twice.
    const auto& paths = InterfaceArtPaths();
    // Comparing sets would hide a path that InterfaceArtPaths() holds twice; the comparison of
    // sizes below catches it.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), listed);
    EXPECT_EQ(paths.size(), listed.size());
}

// A 9-slice picture stretches without distortion only when its middle rows and columns are the
// same all along: the middle patch is repeated, the corners are kept.
TEST_F(InterfaceArtTest, NineSliceBordersLieInsideAndTheMiddleStretchesCleanly) {
    for (const std::string& path : InterfaceArtPaths()) {
        auto s = Resources::Load<Sprite>(path);
        if (!s->hasBorder()) continue;
        SCOPED_TRACE(path);
        const Texture& t = *s->texture;
        const int w = t.width(), h = t.height();
        // The border is stored as left, bottom, right, top, while pixel rows run from the top, so
        // the loop over rows starts at `top`.
        const int left = int(s->border.x), bottom = int(s->border.y), right = int(s->border.z),
                  top = int(s->border.w);
        // At least one row and one column must remain between the borders, or there would be
        // nothing to stretch.
        ASSERT_LT(left + right, w);
        ASSERT_LT(top + bottom, h);
        // Each row is compared with its own first middle pixel and each column likewise, so rows
        // may differ in the side borders, as with a shaded edge. The distance spans all four
        // channels; 0.02 allows about five steps of 255 in a single one.
        double worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = left; x < w - right; ++x)
                worst = std::max(worst, double(glm::length(Pixel(t, x, y) - Pixel(t, left, y))));
        for (int x = 0; x < w; ++x)
            for (int y = top; y < h - bottom; ++y)
                worst = std::max(worst, double(glm::length(Pixel(t, x, y) - Pixel(t, x, top))));
        EXPECT_LT(worst, 0.02);
    }
}

// Through the scope the player must see the street: the lens is clear but for the reticle's
// lines, the tube is opaque, the reticle's middle crosses the centre, and no two scopes look alike.
TEST_F(InterfaceArtTest, EachScopeHasItsOwnMaskAndReticleAroundAClearLens) {
    const int n = kScopeSpriteSize;
    const float c = float(n) * 0.5f;
    // Visits every second pixel both ways, a quarter of them, which is enough for a mean.
    auto lensCover = [&](const Texture& t) {  // mean alpha over the inner half of the lens
        double sum = 0;
        int count = 0;
        for (int y = 0; y < n; y += 2)
            for (int x = 0; x < n; x += 2)
                if (glm::length(engine::Vec2(x, y) - c) < kScopeLensRadius * 0.5f) {
                    sum += Pixel(t, x, y).a;
                    ++count;
                }
        return sum / count;
    };
    // Mean difference per byte on a 0..255 scale. A limit of 0.5 is passed when about 0.2% of the
    // bytes change fully, so thin reticle lines still count. Both pictures must have the same
    // size, as b is read at the indices of a.
    auto difference = [&](const Texture& a, const Texture& b) {
        double sum = 0;
        for (size_t i = 0; i < a.pixels().size(); ++i)
            sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
        return sum / double(a.pixels().size());
    };
    for (int id = 0; id < kEquipmentVariants; ++id) {
        SCOPED_TRACE(id);
        // The references stay valid after the temporary sprite pointers are gone because the
        // registered assets keep the textures; the assets must not be cleared inside this loop.
        const Texture& mask = *Resources::Load<Sprite>(kScopeMaskSprites[size_t(id)])->texture;
        const Texture& reticle =
            *Resources::Load<Sprite>(kScopeReticleSprites[size_t(id)])->texture;
        EXPECT_EQ(Pixel(mask, n / 2, n / 2).a, 0.0f) << "the middle of the glass is clear";
        EXPECT_LT(lensCover(mask), 0.02);
        EXPECT_GT(Pixel(mask, n / 2, 4).a, 0.99f) << "the tube above the lens is opaque";
        EXPECT_LT(lensCover(reticle), 0.25) << "the reticle leaves most of the view open";
        bool centre = false;  // some ink within 14 pixels of the centre on the level line
        // Looks at 29 pixels instead of one, so a reticle with a small gap or ring at its centre
        // passes as well.
        for (int x = n / 2 - 14; x <= n / 2 + 14; ++x) centre |= Pixel(reticle, x, n / 2).a > 0.5f;
        EXPECT_TRUE(centre) << "the aim point is marked";
        // Only earlier scopes are visited, so each pair is compared once and scope 0 with none.
        for (int other = 0; other < id; ++other) {
            EXPECT_GT(difference(mask, *Resources::Load<Sprite>(
                                           kScopeMaskSprites[size_t(other)])->texture),
                      0.5)
                << "mask like scope " << other;
            EXPECT_GT(difference(reticle, *Resources::Load<Sprite>(
                                              kScopeReticleSprites[size_t(other)])->texture),
                      0.5)
                << "reticle like scope " << other;
        }
    }
}

TEST_F(InterfaceArtTest, PressedButtonsAreDarkerAndSunkWithTheirBottomClear) {
    const std::pair<const char*, const char*> pairs[] = {
        {kButtonPrimary, kButtonPrimaryPressed},
        {kButtonSecondary, kButtonSecondaryPressed},
        {kButtonDanger, kButtonDangerPressed},
        {kButtonDisabled, kButtonDisabledPressed},
    };
    for (auto [normalPath, pressedPath] : pairs) {
        SCOPED_TRACE(pressedPath);
        const Texture& n = *Resources::Load<Sprite>(normalPath)->texture;
        const Texture& p = *Resources::Load<Sprite>(pressedPath)->texture;
        const int mid = n.width() / 2, h = n.height();
        // A drop of 0.03 is about eight steps of 255, more than rounding could cause.
        EXPECT_LT(Luma(Pixel(p, mid, h / 2)), Luma(Pixel(n, mid, h / 2)) - 0.03f);
        // The normal picture's edge reaches the bottom; the pressed one leaves the sink clear.
        EXPECT_GT(Pixel(n, mid, h - 3).a, 0.9f);
        // With a sink of S pixels the clear strip is rows h - S to h - 1; this reads its second
        // row, one away from the boundary with the button's edge.
        EXPECT_EQ(Pixel(p, mid, h - int(kButtonPressedSink) + 1).a, 0.0f);
        // The darker edge shows below the face in both.
        EXPECT_LT(Luma(Pixel(n, mid, h - 6)), Luma(Pixel(n, mid, h / 2)) - 0.05f);
        // The two pictures replace each other on one image, so different borders would make the
        // corners jump on a press.
        EXPECT_EQ(Resources::Load<Sprite>(pressedPath)->border,
                  Resources::Load<Sprite>(normalPath)->border);
    }
    // The face colours are the interface colours.
    const Vec4 orange = Pixel(*Resources::Load<Sprite>(kButtonPrimary)->texture, 64, 64);
    // A tolerance of 0.01 accepts a channel up to two steps of 255 away.
    EXPECT_NEAR(orange.r, 0xF2 / 255.0f, 0.01f);
    EXPECT_NEAR(orange.g, 0x9E / 255.0f, 0.01f);
    EXPECT_NEAR(orange.b, 0x38 / 255.0f, 0.01f);
    const Vec4 card = Pixel(*Resources::Load<Sprite>(kPanelCard)->texture, 80, 80);
    EXPECT_NEAR(card.r, 0xF6 / 255.0f, 0.01f);
    EXPECT_NEAR(card.b, 0xEA / 255.0f, 0.01f);
    // An alpha of 0.55 cannot be stored exactly in a byte: 140 / 255 is about 0.549.
    EXPECT_NEAR(Pixel(*Resources::Load<Sprite>(kPanelBackdrop)->texture, 4, 4).a, 0.55f, 0.01f);
}

// Bilinear filtering mixes in the colour of transparent neighbours: they carry the edge's colour,
// not black, so no dark fringe shows round an icon.
TEST_F(InterfaceArtTest, TransparentPixelsNextToPaintCarryTheEdgeColour) {
    const Texture& t = *Resources::Load<Sprite>(kButtonPrimary)->texture;
    // Just outside the left side of the face, half-way down.
    const Vec4 outside = Pixel(t, 0, 60), inside = Pixel(t, 3, 60);
    // The pixel must be fully clear for the next check to mean anything, since that one reads the
    // colour hidden under it. Black would have luma 0, while the face's orange is near 0.66.
    EXPECT_EQ(outside.a, 0.0f);
    EXPECT_NEAR(Luma(outside), Luma(inside), 0.05f);
}

TEST_F(InterfaceArtTest, LaterCallsDrawNothingAndRegisterTheSameSprites) {
    // Taken after SetUp has already registered once, so the later figures are compared with this
    // state and not with fixed numbers that depend on which tests ran before.
    const InterfaceArtStats first = GetInterfaceArtStats();
    EXPECT_EQ(first.pictures, int(InterfaceArtPaths().size()));
    // Holding the sprites keeps them alive through the clear, so the comparison by pointer at the
    // end cannot be fooled by a new sprite at a reused address.
    std::vector<std::shared_ptr<Sprite>> before;
    for (const auto& path : InterfaceArtPaths()) before.push_back(Resources::Load<Sprite>(path));
    RegisterInterfaceArt();
    Resources::ClearAssets();  // dropped by a scene reset; the next call brings them back
    EXPECT_FALSE(Resources::Load<Sprite>(kIconGold));
    RegisterInterfaceArt();
    const InterfaceArtStats later = GetInterfaceArtStats();
    EXPECT_EQ(later.pictures, first.pictures);
    // Exact equality is right for this time: nothing more was drawn, so nothing was added to it.
    // The calls do go up, by the two made above.
    EXPECT_EQ(later.drawMilliseconds, first.drawMilliseconds);
    EXPECT_EQ(later.calls, first.calls + 2);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Resources::Load<Sprite>(InterfaceArtPaths()[i]), before[i])
            << InterfaceArtPaths()[i];
}

// Takes the canvas, event system and pointer helpers from UiTest, as the button has to be pressed
// through real input.
class StyleButtonTest : public engine::test::UiTest {};

TEST_F(StyleButtonTest, SwapsToThePressedPictureWhileHeldAndSinks) {
    engine::Button* b = engine::ui::CreateButton("Play", canvas->transform(), "Play", {400, 140});
    StyleButton(*b, ButtonKind::Secondary);
    auto* img = dynamic_cast<engine::Image*>(b->targetGraphic.Get());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->sprite, Resources::Load<Sprite>(kButtonSecondary));
    EXPECT_EQ(img->type, engine::ImageType::Sliced);
    // White tint, so the picture shows in its own colours and not multiplied by the button's.
    EXPECT_EQ(img->color, Vec4(1));
    Step();
    // The button stands at the canvas centre. Down() and Up() each run a frame, so the swapped
    // picture can be read right after them.
    Down({540, 960});
    EXPECT_EQ(img->sprite, Resources::Load<Sprite>(kButtonSecondaryPressed));
    // Canvas y points up, so the negative offset moves the label down together with the sunken
    // face.
    EXPECT_EQ(b->VisualOffset(), engine::Vec2(0, -kButtonPressedSink));
    Up({540, 960});
    EXPECT_EQ(img->sprite, Resources::Load<Sprite>(kButtonSecondary));
    b->SetInteractable(false);
    // SetInteractable is followed by a frame before the disabled picture is looked for.
    Step();
    EXPECT_EQ(img->sprite, Resources::Load<Sprite>(kButtonDisabled));
}

}  // namespace
}  // namespace game::art
