// Seeded replay: the same seed gives the same crowd. A crowd of 60 walks a city twice from the
// same seed; every second a hash of each person's position and states is taken, and the two runs
// must agree second by second, with every living person on the walkable ground throughout. Two
// persons are shot down on the way, so that falling bodies are part of the run.
//
// The suite runs 15 seconds of game time; SS_CROWD_REPLAY_SECONDS sets another length
// (tools/crowd-replay runs the full ten minutes).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/tables/content_tables.h"
#include "tests/fixtures/booted_game.h"

using namespace engine;
using namespace game;

namespace {

std::filesystem::path Assets() {
    const char* root = std::getenv("SS_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "assets";
}

int Seconds() {
    const char* s = std::getenv("SS_CROWD_REPLAY_SECONDS");
    return s ? std::max(5, std::atoi(s)) : 15;
}

uint64_t Mix(uint64_t h, int64_t v) {
    h ^= uint64_t(v);
    return h * 1099511628211ull;
}

struct Recording {
    std::vector<uint64_t> hashes;  // one per second
    int offMesh = 0;
    std::string firstOffMesh;
};

Recording Replay(uint64_t seed, int seconds, const std::filesystem::path& data) {
    Recording run;
    game::BootConfig config = game::testing::QuietBoot(data, Assets());
    config.physics = true;
    config.seed = seed;
    auto session = game::testing::BootOrFail(config);
    if (!session) return run;
    ContentTables::Install(ContentTables::ReadAll());
    std::string error;
    scene::CrowdScene crowd = scene::BuildCrowd("Downtown", 60, &error);
    EXPECT_TRUE(crowd.city) << error;
    if (!crowd.city) return run;
    EXPECT_EQ(crowd.persons.size(), 60u);
    std::vector<Ref<FP_Enemy>> persons(crowd.persons.begin(), crowd.persons.end());
    const auto& mesh = crowd.city->navMesh;
    const int fps = 60;
    for (int second = 1; second <= seconds; ++second) {
        session->Frames(fps);
        // Two shots on the way: a bystander's fall is part of the replay.
        if (second == 3 || second == 7) {
            FP_Enemy* e = persons[size_t(second * 5)].Get();
            GameObject* part = e->m_Skeleton_List[1].Get();
            e->OnCollisionCoupleBack(part, 100, part->transform()->position() + Vec3(0, 0, -1));
        }
        uint64_t h = 1469598103934665603ull;
        for (const Ref<FP_Enemy>& ref : persons) {
            FP_Enemy* e = ref.Get();
            if (!e) {
                h = Mix(h, -1);
                continue;
            }
            const Vec3 p = e->transform()->position();
            for (float c : {p.x, p.y, p.z}) h = Mix(h, int64_t(std::llround(double(c) * 1000)));
            h = Mix(h, int(e->personState));
            h = Mix(h, int(e->curState));
            h = Mix(h, e->targetPosID);
            if (e->personState == PersonState::Death) {
                const Vec3 head = e->m_Skeleton_List[2]->transform()->position();
                for (float c : {head.x, head.y, head.z}) h = Mix(h, int64_t(std::llround(double(c) * 100)));
                continue;
            }
            NavMeshHit hit;
            const bool on = mesh->SamplePosition(p, 0.5f, hit) &&
                            glm::length(Vec2(hit.position.x - p.x, hit.position.z - p.z)) < 0.05f;
            if (!on && run.offMesh++ == 0)
                run.firstOffMesh = e->gameObject()->name() + " at second " + std::to_string(second);
        }
        run.hashes.push_back(h);
    }
    return run;
}

TEST(CrowdReplay, TheSameSeedGivesTheSameCrowdSecondBySecondOnTheWalkableGround) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("ss_replay_" + std::to_string(::getpid()));
    const int seconds = Seconds();
    Recording a = Replay(42, seconds, data / "a");
    Recording b = Replay(42, seconds, data / "b");
    std::filesystem::remove_all(data);
    ASSERT_EQ(a.hashes.size(), size_t(seconds));
    ASSERT_EQ(b.hashes.size(), size_t(seconds));
    for (int s = 0; s < seconds; ++s)
        ASSERT_EQ(a.hashes[size_t(s)], b.hashes[size_t(s)]) << "the runs part at second " << s + 1;
    EXPECT_EQ(a.offMesh, 0) << "off the walkable ground: " << a.firstOffMesh;
    Recording c = Replay(43, 5, data / "c");
    EXPECT_NE(c.hashes.back(), a.hashes[4]) << "another seed, another crowd";
}

}  // namespace
