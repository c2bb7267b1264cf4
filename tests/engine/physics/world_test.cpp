/*
 * Builds small scenes of colliders and bodies, advances them in simulated time, and checks where
 * the Transforms, velocities and event logs end up. Each test sets its objects up first, then
 * alternates between stepping and reading back, so an expectation depends on the time run before
 * it. Collision and trigger results arrive through EventLog components, which collect the other
 * object's name for each notification. Most height checks rely on the ground's top being at y = 0,
 * where a ball of radius 0.5 rests with its centre at 0.5.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class PhysicsWorldTest : public PhysicsTest {
protected:
    /// A dynamic ball of radius 0.5 at `pos`.
    GameObject* Ball(const std::string& name, const Vec3& pos, int layer = layers::Default) {
        // The collider, body and log are all in place before SetActive(true), so the object goes
        // active complete. The mass of 2 matters to the force test, whose expected speeds are
        // worked out from it.
        GameObject* go = Object(name, pos, layer);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        go->AddComponent<Rigidbody>()->SetMass(2);
        go->AddComponent<EventLog>();
        go->SetActive(true);
        return go;
    }
};

TEST_F(PhysicsWorldTest, BodiesFallAndRestOnTheGround) {
    Ground();
    GameObject* ball = Ball("ball", {0, 3, 0});
    GameObject* floating = Ball("floating", {3, 3, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* kinematic = Ball("kinematic", {-3, 3, 0});
    kinematic->GetComponent<Rigidbody>()->SetIsKinematic(true);

    // At 9.8 m/s², half a second of fall covers about 1.2 m and reaches 4.9 m/s. The ball would
    // then be near y = 1.8, still in the air, which the two bounds below allow for.
    Run(0.5f);
    EXPECT_LT(ball->transform()->position().y, 2.0f) << "the body drives its Transform";
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -3.0f);
    Run(3.0f);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(floating->transform()->position().y, 3, 1e-4f);
    EXPECT_NEAR(kinematic->transform()->position().y, 3, 1e-4f);

    // Gravity switched on later wakes the body and pulls it down.
    floating->GetComponent<Rigidbody>()->SetUseGravity(true);
    Run(2.0f);
    EXPECT_NEAR(floating->transform()->position().y, 0.5f, 0.02f);

    // A kinematic body that turns dynamic falls from where its Transform is.
    kinematic->transform()->SetPosition({-3, 2, 0});
    kinematic->GetComponent<Rigidbody>()->SetIsKinematic(false);
    Run(2.0f);
    EXPECT_NEAR(kinematic->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, KinematicBodiesReportTheirMotionAloneAndPushOthersThatCome) {
    // A world of static colliders and kinematic bodies only steps lightly; what it reports must
    // not change for that, and a dynamic body that comes later is pushed as ever.
    Ground();
    GameObject* pusher = Object("pusher", {-4, 0.5f, 0});
    pusher->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->SetActive(true);
    auto* rb = pusher->GetComponent<Rigidbody>();
    // The Transform moves before the frame, so each step sees a fresh displacement to derive the
    // velocity from. Sixty steps carry the pusher 3 m.
    auto slide = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            pusher->transform()->Translate({0.05f, 0, 0}, Space::World);  // 2.5 m/s
            scene.RunFrame(0.02f);
        }
    };
    slide(10);
    EXPECT_NEAR(rb->velocity().x, 2.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    // A frame without a move must bring the derived velocity back to zero instead of keeping the
    // last value.
    scene.RunFrame(0.02f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f) << "standing still again";
    for (int i = 1; i <= 10; ++i) {  // a quarter turn a second about +Y
        // The angle is absolute, not added to the previous one: 1.8° per 0.02 s frame gives 90°
        // per second, and the loop ends at 18°.
        pusher->transform()->SetRotation(
            glm::angleAxis(glm::radians(1.8f * float(i)), Vec3(0, 1, 0)));
        scene.RunFrame(0.02f);
    }
    EXPECT_NEAR(rb->angularVelocity().y, glm::radians(90.0f), 1e-2f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-3f) << "turning on the spot";
    // Squares the box up with the X axis again, so that its front face meets the ball head on.
    pusher->transform()->SetRotation(Quat(1, 0, 0, 0));
    scene.RunFrame(0.02f);

    GameObject* ball = Ball("ball", {-1, 0.5f, 0});
    // The pusher goes from x = -3.5 to -0.5, which puts its front face at 0 and the ball's centre
    // at 0.5 or beyond. Touching centres are 1.0 apart (half the box plus the radius); the check
    // below allows 0.1 of overlap.
    slide(60);
    EXPECT_GT(ball->transform()->position().x, pusher->transform()->position().x + 0.9f)
        << "pushed ahead, never passed through";
    EXPECT_GT(ball->transform()->position().x, 0.5f);
}

TEST_F(PhysicsWorldTest, SurfacesBounceAndGrip) {
    GameObject* ground = Ground();
    ground->GetComponent<BoxCollider>()->SetBounciness(0.9f);
    GameObject* bouncy = Ball("bouncy", {0, 2, 0});
    // Only this ball has the high bounciness on both sides of its contact. The dull one keeps its
    // collider's default, and the ground's 0.9 alone must not make it bounce.
    bouncy->GetComponent<SphereCollider>()->SetBounciness(0.9f);
    GameObject* dull = Ball("dull", {3, 2, 0});
    float bouncyTop = 0, dullTop = 0;
    Run(0.7f);  // both have landed
    // Keeps the highest point over 0.6 s, because a single sample could catch the ball at any
    // phase of its bounce.
    for (int i = 0; i < 30; ++i) {
        Run(0.02f);
        bouncyTop = std::max(bouncyTop, bouncy->transform()->position().y);
        dullTop = std::max(dullTop, dull->transform()->position().y);
    }
    EXPECT_GT(bouncyTop, 1.0f) << "bounced back up most of the way";
    EXPECT_LT(dullTop, 0.55f);

    // A sliding box stops sooner on a grippy floor.
    auto slide = [&](float friction) {
        ground->GetComponent<BoxCollider>()->SetFriction(friction);
        GameObject* box = Object("box", {0, 0.5f, 5});
        box->AddComponent<BoxCollider>()->SetFriction(friction);
        auto* rb = box->AddComponent<Rigidbody>();
        box->SetActive(true);
        rb->SetVelocity({3, 0, 0});
        Run(1.5f);
        float x = box->transform()->position().x;
        // Removed at once, so that the next call starts its box from the same, now empty, spot.
        scene.DestroyImmediate(box);
        return x;
    };
    float slippery = slide(0.05f), grippy = slide(1.0f);
    // Unbraked, 3 m/s for 1.5 s would cover 4.5 m. With an effective friction of 1 at 9.8 m/s²,
    // the box stops after 9 / (2 * 9.8), about 0.46 m.
    EXPECT_LT(grippy, 0.6f);
    EXPECT_GT(slippery, 2 * grippy);
}

TEST_F(PhysicsWorldTest, ForcesAndVelocity) {
    GameObject* ball = Ball("ball", {0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->AddForce({0, 0, 4}, ForceMode::Impulse);  // 4 N s on 2 kg
    // Read before any step has run: an impulse changes the velocity at once. VelocityChange below
    // does too, but ignores the mass, so 1 adds a full 1 m/s.
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(ball->transform()->position().z, 3, 0.01f);
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({100, 0, 0});  // one step of 100 N on 2 kg: 50 m/s² for 0.02 s
    Run(0.02f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-3f);
    rb->SetVelocity({0, 0, 0});
    // The push along Z acts 0.5 m out along X, a turning impulse of 5 about -Y.
    rb->AddForceAtPosition({0, 0, 10}, ball->transform()->position() + Vec3(0.5f, 0, 0),
                           ForceMode::Impulse);
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.1f) << "off-centre push spins the body";

    // Drag slows a body: about drag / (1 + drag) of the speed per second.
    rb->SetAngularVelocity({0, 0, 0});
    rb->SetDrag(1);
    rb->SetVelocity({10, 0, 0});
    Run(1.0f);
    // One second is 50 steps, each dividing the speed by 1 + 1 * 0.02, which leaves about 3.72
    // m/s. The tolerance also admits the continuous law, 10 / e = 3.68.
    EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1.02f, 50.0f), 0.3f);

    // Bad settings are refused with an error and change nothing.
    rb->SetMass(-1);
    EXPECT_EQ(rb->mass(), 2);
    // NaN compares false with every number, so a plain "below zero" test would not catch it.
    rb->SetDrag(NAN);
    EXPECT_EQ(rb->drag(), 1);
}

TEST_F(PhysicsWorldTest, TriggerEnterReachesBothObjectsOncePerPair) {
    // A trigger without a body (a bullet moved by its Transform) passes through a person with
    // two kinematic parts and into a wall.
    GameObject* bullet = Sphere("bullet", {0, 1, -3}, 0.1f, layers::PlayerBullet, true);
    auto* bulletLog = bullet->AddComponent<EventLog>();
    GameObject* person = Object("person", {0, 0, 0}, layers::Enemy);
    Capsule(person, 0.3f, 1.8f, {0, 0.9f, 0});
    Capsule(person, 0.2f, 1.0f, {0, 1.0f, 0});  // a second collider of the same body
    person->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* personLog = person->AddComponent<EventLog>();
    person->SetActive(true);
    GameObject* wall = Box("wall", {0, 1, 3}, {4, 4, 0.5f}, layers::City);
    auto* wallLog = wall->AddComponent<EventLog>();

    // The bound of 3.01 absorbs the rounding error of the repeated 0.1, so the last stop is the
    // wall's centre at z = 3.
    for (float z = -3; z <= 3.01f; z += 0.1f) {
        bullet->transform()->SetPosition({0, 1, z});
        scene.RunFrame(0.02f);
    }
    EXPECT_EQ(bulletLog->enters, (std::vector<std::string>{"person", "person", "wall"}))
        << "one enter per pair of colliders";
    // No exit from the wall yet, as the bullet stopped inside it. That exit comes in the second
    // loop, whose first move jumps back to z = -3.
    EXPECT_EQ(bulletLog->exits, (std::vector<std::string>{"person", "person"}));
    EXPECT_EQ(personLog->enters, (std::vector<std::string>{"bullet", "bullet"}));
    EXPECT_EQ(personLog->exits, (std::vector<std::string>{"bullet", "bullet"}));
    EXPECT_EQ(wallLog->enters, (std::vector<std::string>{"bullet"}));
    EXPECT_TRUE(personLog->collisions.empty()) << "triggers never collide";

    // Layers that do not touch raise no events.
    Physics::SetLayerCollision(layers::PlayerBullet, layers::Enemy, false);
    for (float z = -3; z <= 0; z += 0.1f) {
        bullet->transform()->SetPosition({0, 1, z});
        scene.RunFrame(0.02f);
    }
    // The log is cumulative: still 2 means that the second pass, which again reaches the person,
    // added nothing.
    EXPECT_EQ(personLog->enters.size(), 2u);
    EXPECT_EQ(wallLog->exits, (std::vector<std::string>{"bullet"}));
}

TEST_F(PhysicsWorldTest, MoreContactsThanThePoolsHoldAreAllReported) {
    // 400 balls resting on the ground: more contact pairs than Bullet's preallocated pools.
    Ground();
    std::vector<GameObject*> balls;
    // A 20 by 20 grid: i = 25 is column 5, row 1, at x = -7.5, z = -13.5. The spacing of 1.5
    // leaves 0.5 between neighbours, so the balls touch only the ground.
    for (int i = 0; i < 400; ++i)
        balls.push_back(Ball("ball", {float(i % 20) * 1.5f - 15, 0.6f, float(i / 20) * 1.5f - 15}));
    Run(1.0f);
    int touching = 0;
    for (GameObject* b : balls) {
        EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.02f) << "every ball rests on the ground";
        // Adds a bool, so a ball counts once however many collisions it logged.
        touching += !b->GetComponent<EventLog>()->collisions.empty();
    }
    EXPECT_EQ(touching, 400);
}

TEST_F(PhysicsWorldTest, CollisionEnterReachesBothBodies) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<EventLog>();
    GameObject* ball = Ball("ball", {0, 1.5f, 0});
    auto* ballLog = ball->GetComponent<EventLog>();
    Run(2.0f);
    // One entry after a long rest also shows that enter is not repeated while contact lasts. It
    // must be an ASSERT, since the first collisionData element is read next.
    ASSERT_EQ(ballLog->collisions, (std::vector<std::string>{"ground"}));
    EXPECT_EQ(groundLog->collisions, (std::vector<std::string>{"ball"}));
    const Collision& c = ballLog->collisionData[0];
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -3) << "the ball was falling onto it";
    EXPECT_GT(c.impulse.y, 0);
    // The normal points towards whichever object receives the event, so the ground sees it
    // reversed.
    EXPECT_NEAR(groundLog->collisionData[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundLog->collisionData[0].rigidbody, ball->GetComponent<Rigidbody>());
}

// Destroys or deactivates what it touches, and itself, from inside the notification.
class Wrecker : public Component {
public:
    bool deactivate = false;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        // Counted before anything is destroyed or deactivated, so the call that does the damage is
        // included.
        ++calls;
        if (deactivate) {
            other.gameObject()->SetActive(false);
        } else {
            Destroy(other.gameObject());
            Destroy(gameObject());
        }
    }
};

TEST_F(PhysicsWorldTest, HandlersMayDestroyAndDeactivate) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivate" : "destroy");
        GameObject* a = Sphere("a", {0, 0, 0}, 0.5f, layers::Default, true);
        auto* w = a->AddComponent<Wrecker>();
        w->deactivate = deactivate;
        // The centres are 0.5 apart and the radii add up to 1, so the pair overlaps from the first
        // frame.
        GameObject* b = Object("b", {0.5f, 0, 0});
        b->AddComponent<SphereCollider>()->SetRadius(0.5f);
        b->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* bw = b->AddComponent<Wrecker>();
        bw->deactivate = deactivate;
        b->SetActive(true);
        // The Refs test false once their objects are destroyed; the raw pointers w and bw could
        // not tell.
        Ref<Wrecker> wa = w, wb = bw;
        scene.RunFrame(0.02f);
        scene.RunFrame(0.02f);
        if (deactivate) {
            // Whichever handler runs first deactivates the other object, whose turn is skipped.
            EXPECT_EQ(wa->calls + wb->calls, 1);
            EXPECT_NE(a->activeInHierarchy(), b->activeInHierarchy());
        } else {
            EXPECT_FALSE(wa) << "destroyed in the handler";
            EXPECT_FALSE(wb);
        }
        scene.Clear();
        RaycastHit hit;
        // The ray runs through both former positions, so a shape left in the physics world would
        // be hit.
        EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    }
}

TEST_F(PhysicsWorldTest, DestroyedBodiesLeaveNothingBehind) {
    // Taken before anything is built, to compare with the count once the scene is cleared.
    size_t before = detail::LiveObjectCount();
    Ground();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i)
        balls.push_back(Ball("ball" + std::to_string(i), {float(i), 1.0f + i, 0}));
    auto* a = balls[0]->GetComponent<Rigidbody>();
    auto* b = balls[1]->GetComponent<Rigidbody>();
    // The anchor is midway between balls 0 and 1, at (0, 1) and (1, 2), and the axis runs from one
    // to the other.
    JointId j = Physics::AddConeTwist(*a, *b, {0.5f, 1.5f, 0}, {1, 1, 0}, 30, 30, 10);
    EXPECT_TRUE(Physics::HasJoint(j));
    Run(0.2f);
    // Destroying a jointed body takes its joint; a collider removed alone leaves its body.
    Destroy(balls[1]);
    Destroy(balls[2]->GetComponent<SphereCollider>());
    Run(0.2f);
    EXPECT_FALSE(Physics::HasJoint(j));
    EXPECT_EQ(Physics::JointCount(), 0);
    EXPECT_TRUE(balls[2]->GetComponent<Rigidbody>()->inWorld());
    Physics::RemoveJoint(j);  // stale handle: ignored
    Run(0.2f);
    // A whole scene torn down and built again, one after another.
    scene.Clear();
    // The pointers in balls, a and b are dangling from here on, so the code below uses none of
    // them.
    EXPECT_EQ(detail::LiveObjectCount(), before);
    Ground();
    Ball("ball", {0, 2, 0});
    Run(1.5f);
    EXPECT_NEAR(scene.Find("ball")->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, RigidbodyAddedAfterItsColliderTakesIt) {
    Ground();
    GameObject* go = Object("late", {0, 2, 0});
    auto* col = go->AddComponent<BoxCollider>();
    go->SetActive(true);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody>();
    // Holds straight after AddComponent, with no frame run in between.
    EXPECT_EQ(col->attachedRigidbody(), rb);
    Run(1.5f);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.03f);
    rb->SetEnabled(false);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray comes from above and meets the resting box before the ground, so the hit tells
    // whether the collider is still there.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, col) << "the collider stays, standing on its own";
}

}  // namespace
}  // namespace engine::test
