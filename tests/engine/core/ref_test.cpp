/*
 * Checks that Ref handles turn null when their target is freed, and when that freeing happens.
 * Destroy marks an object and the scene frees it at the end of a frame, so tests run a frame
 * between the call and the check; DestroyImmediate frees at once, but only outside a frame.
 * Further tests cover delays measured in game time and the count of live objects after a scene is
 * gone.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

struct Marker : Component {
    int value = 7;
};

// Looks at its target once per frame, so a test can tell from the recorded value what a component
// saw during Update. It records -1 when the handle is null.
struct Holder : Component {
    Ref<Marker> target;
    int seen = -1;
    void Update() override { seen = target ? target->value : -1; }
};

TEST(RefTest, ReadsNullOnceTheTargetIsDestroyedAndNeverDangles) {
    Scene scene;
    GameObject* a = GameObject::Create("A");
    Marker* m = a->AddComponent<Marker>();
    Holder* h = GameObject::Create("B")->AddComponent<Holder>();
    h->target = m;
    Ref<GameObject> aRef(a);
    scene.RunFrame(0.01f);
    EXPECT_EQ(h->seen, 7);

    Destroy(a);
    scene.RunFrame(0.01f);  // freed at the end of this frame
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(h->target);
    EXPECT_EQ(h->target.Get(), nullptr);
    // The target was freed only at the end of the previous frame, so one more Update is needed
    // before the holder sees null.
    scene.RunFrame(0.01f);
    EXPECT_EQ(h->seen, -1);

    // A new object may reuse the slot; the old handle must still read null.
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Marker>();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(h->target);
    // Going through a null handle throws instead of reading freed memory.
    EXPECT_THROW((void)h->target->value, NullReferenceError);
}

TEST(RefTest, DestroyingAComponentAloneKeepsItsObject) {
    Scene scene;
    GameObject* a = GameObject::Create("A");
    Ref<Marker> m = a->AddComponent<Marker>();
    Destroy(m.Get());
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr) << "a destroyed component is no longer found";
    scene.RunFrame(0.01f);
    EXPECT_FALSE(m);
    EXPECT_TRUE(Ref<GameObject>(a));
}

TEST(RefTest, SceneTeardownFreesEverything) {
    // Compared with the count from before the scene, not with zero, so objects that already
    // existed do not matter.
    size_t before = detail::LiveObjectCount();
    {
        Scene scene;
        GameObject* root = GameObject::Create("Root");
        for (int i = 0; i < 50; ++i)
            GameObject::Create("Child", root->transform())->AddComponent<Marker>();
        scene.RunFrame(0.01f);
    }
    EXPECT_EQ(detail::LiveObjectCount(), before);
}

TEST(RefTest, DestroyImmediateIsRefusedDuringAFrame) {
    Scene scene;
    struct Killer : Component {
        Ref<GameObject> victim;
        // Starts as true, so a false afterwards proves that the call was made and refused.
        bool result = true;
        void Update() override { result = gameObject()->scene()->DestroyImmediate(victim.Get()); }
    };
    GameObject* v = GameObject::Create("Victim");
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    k->victim = v;
    Log::SetStderr(false);
    scene.RunFrame(0.01f);
    Log::SetStderr(true);
    EXPECT_FALSE(k->result);
    EXPECT_TRUE(k->victim);
    // The same call succeeds between frames and clears the handle at once.
    EXPECT_TRUE(scene.DestroyImmediate(v));
    EXPECT_FALSE(k->victim);
}

}  // namespace

namespace {

TEST(TimedDestroyTest, DestroysAfterGameTimeEvenWhenTheObjectIsHidden) {
    Time::Reset();
    Scene scene;
    GameObject* a = GameObject::Create("A");
    Ref<Marker> m = a->AddComponent<Marker>();
    Ref<GameObject> b = GameObject::Create("B");
    Destroy(m.Get(), 0.5f);
    Destroy(b.Get(), 0.25f);
    a->SetActive(false);
    // 14 frames are 0.233 s, short of the 0.25 s delay; the two after them bring the time to 0.267
    // s, past it.
    for (int i = 0; i < 14; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(b) << "not yet a quarter of a second";
    scene.RunFrame(1.0f / 60);
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(b);
    EXPECT_TRUE(m);
    // The component's 0.5 s delay has 0.233 s left. A whole second of frames at scale zero takes
    // nothing off it.
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(m) << "game time stands still";
    Time::setTimeScale(1);
    // 16 more frames bring game time to 32/60 = 0.533 s, past the delay, although the object was
    // hidden all along.
    for (int i = 0; i < 16; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(m);
    EXPECT_TRUE(Ref<GameObject>(a)) << "only the component went";
    Time::Reset();
}

}  // namespace
