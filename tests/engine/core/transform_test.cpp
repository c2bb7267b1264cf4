/*
 * Checks rotation conventions, parent and child placement, change tracking and rectangle layout.
 * Transforms belong to game objects, so most tests open a scene, although they run no frames:
 * placements are expected to be right as soon as a setter returns. Expected positions are worked
 * out by hand and compared with a small tolerance. The change tracking test depends on the order
 * of its steps, as each one builds on the hierarchy left by the one before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerTest, AxesFollowTheGameConventions) {
    // A positive X rotation pitches forward down; a positive Y turns forward to the right.
    ExpectNear(math::FromEuler({90, 0, 0}) * math::Forward, {0, -1, 0});
    ExpectNear(math::FromEuler({0, 90, 0}) * math::Forward, {1, 0, 0});
    // Z turns the right axis up (roll), applied first.
    ExpectNear(math::FromEuler({0, 0, 90}) * math::Right, {0, 1, 0});
}

// The inputs include negative angles and angles beyond a full turn, but what comes back must lie
// in [0, 360) on each axis.
TEST(EulerTest, RoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 5, 180},
                          {45, 270, 0}, {0, 0, 0},       {80, 400, -720}};
    for (const Vec3& e : cases) {
        Vec3 back = math::ToEuler(math::FromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Different angles can describe one rotation, so the rotations are compared, not the
        // numbers: {80, 400, -720} is the same as {80, 40, 0}. A quaternion and its negative also
        // mean the same rotation, hence the absolute value of the dot product.
        Quat a = math::FromEuler(e), b = math::FromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(math::ToEuler(math::FromEuler({-10, 0, 0})).x, 350.0f, 1e-3f);
}

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    Scene scene;
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the turn
    // about Y makes it (2, 0, 0), and the parent's position gives (12, 0, 0).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    c->SetPosition({10, 5, 0});
    // The point lies 5 above the parent, and dividing by the parent's scale of 2 gives 2.5.
    ExpectNear(c->localPosition(), {0, 2.5f, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    Scene scene;
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({5, 0, 0});
    p->SetEulerAngles({0, 45, 0});
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed; the false further down
    // keeps the local numbers, so the object moves in the world.
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    Transform* b = GameObject::Create("B")->transform();
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    EXPECT_EQ(p->childCount(), 2);
    // New children go to the end of the list: a has index 0 and b index 1 until b is moved to the
    // front.
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    Log::SetStderr(false);
    // a is already a child of p, so this would make p its own ancestor; p must stay a root.
    p->SetParent(a);  // a cycle is refused
    Log::SetStderr(true);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST(TransformTest, ChangeCountsSeeEveryMoveAndOnlyMoves) {
    // Mirrors of the scene (the physics world) skip their work when these did not move.
    Scene scene;
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C", p)->transform();
    Transform* other = GameObject::Create("Other")->transform();
    RectTransform* canvas = GameObject::CreateUI("Canvas")->rectTransform();
    RectTransform* panel = GameObject::CreateUI("Panel", canvas)->rectTransform();
    // Reads every placement, so that the next change starts from transforms somebody has already
    // read.
    auto readAll = [&] {
        for (Transform* t : {p, c, other, static_cast<Transform*>(panel)}) t->position();
    };
    readAll();
    const uint64_t count = Transform::changeCount();
    const uint64_t pv = p->version(), cv = c->version(), ov = other->version();
    readAll();
    (void)c->rotation();
    (void)c->lossyScale();
    EXPECT_EQ(Transform::changeCount(), count) << "reads change nothing";

    // Each kind of change moves the global count.
    const std::function<void()> changes[] = {
        [&] {
            p->SetPosition({1, 0, 0});
        },
        [&] {
            p->SetLocalRotation(math::FromEuler({0, 30, 0}));
        },
        [&] {
            c->SetLocalScale({2, 2, 2});
        },
        [&] { c->SetParent(other); },
        [&] {
            canvas->SetSizeDelta({300, 300});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        const uint64_t before = Transform::changeCount();
        changes[i]();
        // Only growth is checked, as one change may raise the count by more than one.
        EXPECT_GT(Transform::changeCount(), before) << "change " << i;
        // Without this read, the next change would be made to transforms still unread since the
        // last one.
        readAll();
    }

    // Versions: a parent's move reaches its child, and moves nobody else.
    readAll();
    // c hangs under other by now, so other's moves must reach it while p is left alone.
    const uint64_t cv2 = c->version(), ov2 = other->version(), pv2 = p->version();
    EXPECT_NE(pv2, pv);
    EXPECT_NE(cv2, cv);
    EXPECT_EQ(ov2, ov) << "taking a child leaves Other where it was";
    other->SetPosition({0, 5, 0});
    EXPECT_NE(c->version(), cv2) << "the child of a moved parent";
    EXPECT_EQ(p->version(), pv2) << "an unrelated transform";
    // Moved again before anyone read it: still different from what a reader kept.
    const uint64_t cv3 = c->version();
    other->SetPosition({0, 6, 0});
    EXPECT_NE(c->version(), cv2);
    readAll();
    other->SetPosition({0, 7, 0});
    EXPECT_NE(c->version(), cv3);
    const uint64_t panelVersion = panel->version();
    // Only the canvas is changed, from 300 to 400 wide; the panel's version must move without any
    // call on the panel.
    canvas->SetSizeDelta({400, 300});
    EXPECT_NE(panel->version(), panelVersion) << "a parent rectangle's resize moves the child";
}

TEST(TransformTest, LookAtTurnsForwardToTheTarget) {
    Scene scene;
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({0, 0, 0});
    // The transform sits at the origin, so the expected direction is just the normalized target.
    // The last target is almost straight down; its small z keeps the direction from being exactly
    // vertical.
    for (Vec3 target : {Vec3{0, 0, 10}, Vec3{10, 0, 0}, Vec3{-3, 4, 5}, Vec3{0, -10, 0.001f}}) {
        t->LookAt(target);
        ExpectNear(t->forward(), glm::normalize(target), 1e-3f);
    }
    t->LookAt({10, 0, 0});
    // Looking along the horizontal must not add any roll, so up remains the world's up.
    ExpectNear(t->up(), {0, 1, 0});
}

TEST(TransformTest, FindWalksNamesAndPaths) {
    Scene scene;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    EXPECT_EQ(root->Find("A"), a);
    EXPECT_EQ(root->Find("A/B"), b);
    // A plain name matches direct children only; B is a grandchild and needs the path through A.
    EXPECT_EQ(root->Find("B"), nullptr);
    // A path given to the scene begins with the name of the root object.
    EXPECT_EQ(scene.Find("Root/A/B")->transform(), b);
}

struct RectCase {
    // The size delta is added to the span between the anchors. In the bottom strip the anchors
    // span the full 1080, so -20 gives a width of 1060, while the height has no span and is simply
    // 150.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Holds the lower left corner, then width and height. With the canvas pivot at its centre, the
    // canvas itself reaches from (-540, -960) to (540, 960).
    Rect expectedWorld;  // parent is a 1080 x 1920 canvas with its pivot at the centre
};

TEST(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // Worked through for the pinned corner: the anchor is at (-540, 960), the offset moves the
    // pivot to (-480, 900), and as the pivot is the rectangle's top edge, the lower edge is at 900
    // - 120 = 780.
    const RectCase cases[] = {
        // centred 200 x 100
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}},
        // stretched over the whole parent
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}},
        // pinned to the top-left corner, pivot at its own top-left, 60 units in from the edges
        {{0, 1}, {0, 1}, {0, 1}, {60, -60}, {300, 120}, {-480, 780, 300, 120}},
        // a bottom strip 150 high, inset 10 at both sides
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 150}, {-530, -960, 1060, 150}},
    };
    Scene scene;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->rectTransform()->SetSizeDelta({1080, 1920});
    for (const RectCase& c : cases) {
        // The elements of earlier cases stay on the canvas as siblings; they have no effect on
        // where this one is placed.
        RectTransform* rt = GameObject::CreateUI("E", canvas->transform())->rectTransform();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        Rect w = rt->worldRect();
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3f);
        EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3f);
        EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3f);
    }
}

TEST(RectTransformTest, ChildrenFollowAParentResizeAndLocalPositionMapsToAnchoredPosition) {
    Scene scene;
    RectTransform* canvas = GameObject::CreateUI("Canvas")->rectTransform();
    canvas->SetSizeDelta({1000, 1000});
    RectTransform* corner = GameObject::CreateUI("Corner", canvas)->rectTransform();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({10, 10});
    // The corner is anchored to the parent's top right, half the parent's width from its centre:
    // 500 at first and 1000 after the resize, with no call on the child.
    EXPECT_NEAR(corner->position().x, 500, 1e-3f);
    canvas->SetSizeDelta({2000, 1000});
    EXPECT_NEAR(corner->position().x, 1000, 1e-3f);
    corner->SetLocalPosition({900, 400, 0});
    // Local positions count from the parent's pivot, anchored ones from the anchor. The anchor is
    // at (1000, 500), so (900, 400) becomes (-100, -100).
    EXPECT_NEAR(corner->anchoredPosition().x, -100, 1e-3f);
    EXPECT_NEAR(corner->anchoredPosition().y, -100, 1e-3f);
}

}  // namespace
