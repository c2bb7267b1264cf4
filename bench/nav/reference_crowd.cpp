// The reference crowd workload (bench/nav/README.md): N persons walk the reference city on the
// navigation mesh while ten rays a frame are cast from the camera at random persons. Prints one
// JSON line per run. Run pinned to one CPU:
//
//   taskset -c 1 build/release/bench/nav/reference_crowd [--persons 20,50,100] [--frames 1800]
//       [--avoidance none|low|medium|good|high] [--bullet-direct] [--separate-capsules] [--check]
//       [--breakdown]
//       [--city FILE]
//
// Persons carry their eleven CapsuleColliders and a kinematic Rigidbody on a "Person" layer,
// buildings a BoxCollider; the engine's physics steps once a frame (fixed step = 1/60 s) and the
// rays are Physics::Raycast. --bullet-direct does the same with Bullet alone, for comparison.
#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#include "bench/common/allocation_count.h"
#include "bench/nav/reference_city.h"
#include "engine/physics/physics.h"

namespace {
// Bullet and Detour allocate through hooks of their own: count those too.
void* CountedAlloc(size_t size) {
    bench::NoteAllocation();
    return std::malloc(size);
}
void* CountedDetourAlloc(size_t size, dtAllocHint) {
    return CountedAlloc(size);
}
void CountAllocations() {
    btAlignedAllocSetCustom(CountedAlloc, std::free);
    dtAllocSetCustom(CountedDetourAlloc, std::free);
}
}  // namespace

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Options {
    std::string city = bench::DefaultCityPath();
    std::vector<int> persons{20, 50, 100};
    int frames = 1800;
    ObstacleAvoidance avoidance = ObstacleAvoidance::Low;
    bool bulletDirect = false;  // Bullet alone instead of the engine's physics
    // With Bullet alone: eleven bodies per person instead of one body of eleven capsules.
    bool separateCapsules = false;
    bool check = false;
    bool breakdown = false;  // mean time of each part on stderr
};

// Walks to a random reachable point, pauses 0-2 s on arrival, then picks another.
class Walker : public Component {
public:
    explicit Walker(std::shared_ptr<NavMesh> mesh) : mesh_(std::move(mesh)) {}
    void Start() override { agent_ = gameObject()->GetComponent<NavMeshAgent>(); }
    void Update() override {
        if (walking_) {
            if (agent_->hasPath() || agent_->pathPending()) return;
            walking_ = false;
            resumeAt_ = Time::time() + Random::Range(0.0f, 2.0f);
        }
        if (Time::time() < resumeAt_) return;
        Vec3 target;
        if (mesh_->RandomReachablePoint(transform()->position(), target) &&
            agent_->SetDestination(target))
            walking_ = true;
    }

private:
    std::shared_ptr<NavMesh> mesh_;
    NavMeshAgent* agent_ = nullptr;
    bool walking_ = false;
    double resumeAt_ = 0;
};

// Collision groups: buildings and persons answer only queries; they need no pairs among
// themselves (static against kinematic makes no contacts anyway).
constexpr int kBuildingGroup = 1 << 1;
constexpr int kPersonGroup = 1 << 2;
constexpr int kQueryGroup = 1 << 3;
constexpr int kPersonMarker = 1;

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    ~BulletWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody* AddBody(btCollisionShape* shape, const btTransform& at, bool kinematic,
                         int group) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = at;
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setUserIndex(kPersonMarker);
        }
        world.addRigidBody(body.get(), group, kQueryGroup);
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
};

btCollisionShape* CapsuleShape(const bench::PersonCapsule& c) {
    switch (c.axis) {
        case 'x':
            return new btCapsuleShapeX(c.radius, c.cylinderHeight);
        case 'z':
            return new btCapsuleShapeZ(c.radius, c.cylinderHeight);
        default:
            return new btCapsuleShape(c.radius, c.cylinderHeight);
    }
}

btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

struct Person {
    Transform* transform;
    std::vector<btRigidBody*> bodies;  // one (a compound) or one per capsule
};

struct RunResult {
    std::vector<double> frameMs;
    double startupMs = 0;
    // Totals of the parts of the frames (--breakdown): the physics step (with the frame's start
    // and the fixed-step components), navigation, the components' Update and LateUpdate (the
    // walkers), and the rays.
    double physicsMs = 0, navMs = 0, updateMs = 0, syncMs = 0, raysMs = 0;
    int physicsSteps = 0;
    // Allocations in the steady state, from the second second on: in the first, Bullet's
    // broadphase still moves the buildings into its tree of objects that stand still.
    long steadyAllocations = 0;
    long hits = 0, rays = 0;
};

void CheckReachability(const bench::ReferenceCity& city, const NavMesh& mesh) {
    auto centre = [&](int cell) {
        const int row = cell / city.walkGrid, col = cell % city.walkGrid;
        return Vec3(city.origin.x + (float(col) + 0.5f) * city.walkCell, 0,
                    city.origin.y + (float(row) + 0.5f) * city.walkCell);
    };
    std::vector<bool> reachable(size_t(city.walkGrid * city.walkGrid), false);
    for (int c : city.reachableCells) reachable[size_t(c)] = true;
    const Vec3 corner = centre(city.reachableCells.front());
    int agree = 0, extra = 0;
    std::vector<Vec3> corners;
    for (int c = 0; c < city.walkGrid * city.walkGrid; ++c) {
        NavMeshHit hit;
        const bool onMesh = mesh.SamplePosition(centre(c), 0.5f, hit) &&
                            mesh.CalculatePath(corner, hit.position, corners);
        if (reachable[size_t(c)] && onMesh) ++agree;
        if (!reachable[size_t(c)] && onMesh) ++extra;
    }
    std::fprintf(stderr,
                 "check: %d of %zu reachable cells have their centre on the connected mesh; %d "
                 "other cells do\n",
                 agree, city.reachableCells.size(), extra);
}

constexpr int kPersonLayer = 8;
constexpr int kSteadyFrom = 60;  // the frame the steady state is counted from

// The workload on the engine's own physics: colliders on the objects, Physics::Raycast.
RunResult RunEngine(const bench::ReferenceCity& city, const Options& opt, int persons,
                    Clock::time_point start) {
    RunResult r;
    Time::Reset();
    Time::setFixedDeltaTime(1.0f / 60);  // one physics step per frame
    Random::InitState(city.seed);
    Physics::Setup();
    Physics::SetLayerName(kPersonLayer, "Person");
    NavMesh::ClearCache();
    auto mesh = NavMesh::Build(city.NavSource());
    if (!mesh) throw std::runtime_error("the reference city has no navigation mesh");
    if (opt.check) CheckReachability(city, *mesh);
    if (opt.breakdown)
        std::fprintf(stderr, "mesh: %d polygons, %.0f m2\n", mesh->PolygonCount(),
                     mesh->WalkableArea());
    NavMesh::SetCurrent(mesh);

    Scene scene;
    for (const bench::Building& b : city.buildings) {
        GameObject* go = GameObject::Create("Building");
        go->transform()->SetPosition({(b.minX + b.maxX) / 2, b.height / 2, (b.minZ + b.maxZ) / 2});
        go->AddComponent<BoxCollider>()->SetSize({b.maxX - b.minX, b.height, b.maxZ - b.minZ});
    }
    std::vector<Transform*> people;
    for (int i = 0; i < persons; ++i) {
        GameObject* go = GameObject::Create("Person", nullptr, false);
        go->SetLayer(kPersonLayer);
        go->transform()->SetPosition({city.spawns[size_t(i)].x, 0, city.spawns[size_t(i)].y});
        for (const bench::PersonCapsule& c : city.capsules) {
            auto* cap = go->AddComponent<CapsuleCollider>();
            cap->SetCenter(c.centre);
            cap->SetRadius(c.radius);
            cap->SetHeight(c.cylinderHeight + 2 * c.radius);
            cap->SetDirection(c.axis == 'x' ? 0 : c.axis == 'z' ? 2 : 1);
        }
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(1.4f);
        agent->SetRadius(0.3f);
        agent->SetAngularSpeed(360);
        agent->SetObstacleAvoidanceType(opt.avoidance);
        go->AddComponent<Walker>(mesh);
        go->SetActive(true);
        people.push_back(go->transform());
    }
    const Vec3 torso = city.capsules.size() > 1 ? city.capsules[1].centre : Vec3(0, 1.3f, 0);
    const int mask = (1 << 0) | (1 << kPersonLayer);  // buildings (Default) and persons

    // With --breakdown, marks after the physics step and after navigation: these systems come
    // after the physics world's and the navigation's own in their phases.
    Clock::time_point afterPhysics, afterNav;
    if (opt.breakdown) {
        scene.AddSystem(FramePhase::FixedStep, [&] {
            ++r.physicsSteps;
            afterPhysics = Clock::now();
        });
        scene.AddSystem(FramePhase::BeforeUpdate, [&] { afterNav = Clock::now(); });
    }

    constexpr float dt = 1.0f / 60;
    r.frameMs.reserve(size_t(opt.frames));
    r.startupMs = Ms(Clock::now() - start);
    long allocationsBefore = 0;
    for (int f = 0; f < opt.frames; ++f) {
        if (f == kSteadyFrom) allocationsBefore = bench::AllocationCount();
        const auto t0 = Clock::now();
        // The physics step (FixedStep), navigation (BeforeUpdate), the walkers (Update).
        scene.RunFrame(dt);
        const auto t1 = Clock::now();
        // The first ray would move the persons' bodies to where navigation put them: with
        // --breakdown that is done, and timed, on its own.
        if (opt.breakdown) Physics::SyncTransforms();
        const auto t1s = Clock::now();
        for (int k = 0; k < 10; ++k) {
            const Transform* target = people[size_t(Random::Range(0, persons))];
            const Vec3 to = city.camera + (target->TransformPoint(torso) - city.camera) * 1.05f;
            const Vec3 d = to - city.camera;
            RaycastHit hit;
            ++r.rays;
            if (Physics::Raycast(city.camera, d / glm::length(d), glm::length(d), mask, hit) &&
                hit.gameObject()->layer() == kPersonLayer)
                ++r.hits;
        }
        const auto t2 = Clock::now();
        r.frameMs.push_back(Ms(t2 - t0));
        if (opt.breakdown) {
            r.physicsMs += Ms(afterPhysics - t0);
            r.navMs += Ms(afterNav - afterPhysics);
            r.updateMs += Ms(t1 - afterNav);
            r.syncMs += Ms(t1s - t1);
            r.raysMs += Ms(t2 - t1s);
        }
    }
    r.steadyAllocations =
        opt.frames > kSteadyFrom ? bench::AllocationCount() - allocationsBefore : 0;
    scene.Clear();
    NavMesh::SetCurrent(nullptr);
    Physics::Shutdown();
    return r;
}

// The workload with Bullet alone: bodies and rays made here, synchronised by hand.
RunResult RunBulletDirect(const bench::ReferenceCity& city, const Options& opt, int persons,
                          Clock::time_point start) {
    RunResult r;
    Time::Reset();
    Random::InitState(city.seed);
    NavMesh::ClearCache();  // every run pays for its own mesh, as a fresh start would
    auto mesh = NavMesh::Build(city.NavSource());
    if (!mesh) throw std::runtime_error("the reference city has no navigation mesh");
    if (opt.check) CheckReachability(city, *mesh);
    NavMesh::SetCurrent(mesh);

    BulletWorld physics;
    for (const bench::Building& b : city.buildings) {
        auto* shape =
            new btBoxShape(btVector3((b.maxX - b.minX) / 2, b.height / 2, (b.maxZ - b.minZ) / 2));
        physics.shapes.emplace_back(shape);
        physics.AddBody(
            shape,
            ToBt({(b.minX + b.maxX) / 2, b.height / 2, (b.minZ + b.maxZ) / 2}, Quat(1, 0, 0, 0)),
            false, kBuildingGroup);
    }
    std::vector<btCollisionShape*> capsuleShapes;
    auto* compound = new btCompoundShape(true, int(city.capsules.size()));
    physics.shapes.emplace_back(compound);
    for (const bench::PersonCapsule& c : city.capsules) {
        btCollisionShape* s = CapsuleShape(c);
        physics.shapes.emplace_back(s);
        capsuleShapes.push_back(s);
        compound->addChildShape(ToBt(c.centre, Quat(1, 0, 0, 0)), s);
    }

    Scene scene;
    std::vector<Person> people;
    for (int i = 0; i < persons; ++i) {
        GameObject* go = GameObject::Create("Person", nullptr, false);
        go->SetLayer(8);
        go->transform()->SetPosition({city.spawns[size_t(i)].x, 0, city.spawns[size_t(i)].y});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(1.4f);
        agent->SetRadius(0.3f);
        agent->SetAngularSpeed(360);
        agent->SetObstacleAvoidanceType(opt.avoidance);
        go->AddComponent<Walker>(mesh);
        go->SetActive(true);
        Person p{go->transform(), {}};
        const btTransform at = ToBt(go->transform()->position(), go->transform()->rotation());
        if (opt.separateCapsules) {
            for (size_t k = 0; k < capsuleShapes.size(); ++k)
                p.bodies.push_back(physics.AddBody(
                    capsuleShapes[k], at * ToBt(city.capsules[k].centre, Quat(1, 0, 0, 0)), true,
                    kPersonGroup));
        } else {
            p.bodies.push_back(physics.AddBody(compound, at, true, kPersonGroup));
        }
        people.push_back(std::move(p));
    }
    const Vec3 torso = city.capsules.size() > 1 ? city.capsules[1].centre : Vec3(0, 1.3f, 0);
    const btVector3 camera(city.camera.x, city.camera.y, city.camera.z);

    constexpr float dt = 1.0f / 60;
    r.frameMs.reserve(size_t(opt.frames));
    r.startupMs = Ms(Clock::now() - start);
    long allocationsBefore = 0;
    for (int f = 0; f < opt.frames; ++f) {
        if (f == kSteadyFrom) allocationsBefore = bench::AllocationCount();
        const auto t0 = Clock::now();
        scene.RunFrame(dt);  // navigation (BeforeUpdate), then the walkers' Update
        const auto t1 = Clock::now();
        for (Person& p : people) {
            const btTransform at = ToBt(p.transform->position(), p.transform->rotation());
            if (p.bodies.size() == 1) {
                p.bodies[0]->setWorldTransform(at);
            } else {
                for (size_t k = 0; k < p.bodies.size(); ++k)
                    p.bodies[k]->setWorldTransform(at *
                                                   ToBt(city.capsules[k].centre, Quat(1, 0, 0, 0)));
            }
        }
        physics.world.stepSimulation(dt, 0);
        const auto t2 = Clock::now();
        for (int k = 0; k < 10; ++k) {
            const Person& target = people[size_t(Random::Range(0, persons))];
            const Vec3 aim = target.transform->TransformPoint(torso);
            const btVector3 to = camera + (btVector3(aim.x, aim.y, aim.z) - camera) * 1.05f;
            btCollisionWorld::ClosestRayResultCallback ray(camera, to);
            ray.m_collisionFilterGroup = kQueryGroup;
            ray.m_collisionFilterMask = kBuildingGroup | kPersonGroup;
            physics.world.rayTest(camera, to, ray);
            ++r.rays;
            if (ray.hasHit() && ray.m_collisionObject->getUserIndex() == kPersonMarker) ++r.hits;
        }
        const auto t3 = Clock::now();
        r.frameMs.push_back(Ms(t3 - t0));
        r.navMs += Ms(t1 - t0);
        r.physicsMs += Ms(t2 - t1);
        r.raysMs += Ms(t3 - t2);
        ++r.physicsSteps;
    }
    r.steadyAllocations =
        opt.frames > kSteadyFrom ? bench::AllocationCount() - allocationsBefore : 0;
    scene.Clear();
    NavMesh::SetCurrent(nullptr);
    return r;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--city") {
            o.city = value();
        } else if (a == "--frames") {
            o.frames = std::atoi(value().c_str());
        } else if (a == "--persons") {
            o.persons.clear();
            std::stringstream list(value());
            for (std::string n; std::getline(list, n, ',');)
                o.persons.push_back(std::atoi(n.c_str()));
        } else if (a == "--avoidance") {
            const std::string v = value();
            const char* names[] = {"none", "low", "medium", "good", "high"};
            auto it = std::find(std::begin(names), std::end(names), v);
            if (it == std::end(names)) return false;
            o.avoidance = ObstacleAvoidance(it - std::begin(names));
        } else if (a == "--bullet-direct") {
            o.bulletDirect = true;
        } else if (a == "--separate-capsules") {
            o.separateCapsules = true;
        } else if (a == "--breakdown") {
            o.breakdown = true;
        } else if (a == "--check") {
            o.check = true;
        } else {
            return false;
        }
    }
    return o.frames > 0 && !o.persons.empty() &&
           std::all_of(o.persons.begin(), o.persons.end(),
                       [](int n) { return n >= 1 && n <= 100; });
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: reference_crowd [--persons 20,50,100 (1..100)] [--frames 1800] "
                     "[--avoidance none|low|medium|good|high] [--bullet-direct] "
                     "[--separate-capsules] [--check] "
                     "[--breakdown] [--city FILE]\n");
        return 2;
    }
    Log::SetLevel(LogLevel::Warning);
    CountAllocations();
    try {
        for (int n : opt.persons) {
            // Start-up runs from reading the city file to the start of the first frame: the
            // mesh, the buildings and the persons are all made anew for each run.
            const auto start = Clock::now();
            const bench::ReferenceCity city = bench::LoadReferenceCity(opt.city);
            RunResult r = opt.bulletDirect ? RunBulletDirect(city, opt, n, start)
                                           : RunEngine(city, opt, n, start);
            std::vector<double> sorted = r.frameMs;
            std::sort(sorted.begin(), sorted.end());
            double sum = 0;
            for (double v : sorted) sum += v;
            // The nearest-rank percentile: the smallest time that this share of frames stays at
            // or under.
            auto pct = [&](double p) {
                const size_t rank = size_t(std::ceil(p * double(sorted.size())));
                return sorted[std::clamp(rank, size_t(1), sorted.size()) - 1];
            };
            std::printf(
                "{\"persons\":%d,\"frames\":%d,\"mean_ms\":%.4f,\"p50_ms\":%.4f,\"p99_ms\":%.4f,"
                "\"max_ms\":%.4f,\"hits\":%ld,\"rays\":%ld,\"startup_ms\":%.2f}\n",
                n, opt.frames, sum / double(sorted.size()), pct(0.5), pct(0.99), sorted.back(),
                r.hits, r.rays, r.startupMs);
            std::fflush(stdout);
            if (opt.breakdown) {
                const double f = opt.frames;
                if (opt.bulletDirect)
                    std::fprintf(stderr,
                                 "persons %d: navigation and walkers %.4f ms, physics %.4f ms, "
                                 "rays %.4f ms",
                                 n, r.navMs / f, r.physicsMs / f, r.raysMs / f);
                else
                    std::fprintf(stderr,
                                 "persons %d: physics step %.4f ms, navigation %.4f ms, update "
                                 "%.4f ms, physics sync %.4f ms, rays %.4f ms",
                                 n, r.physicsMs / f, r.navMs / f, r.updateMs / f, r.syncMs / f,
                                 r.raysMs / f);
                std::fprintf(stderr,
                             " per frame; %d physics steps; %ld allocations after the first "
                             "second\n",
                             r.physicsSteps, r.steadyAllocations);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reference_crowd: %s\n", e.what());
        return 1;
    }
    return 0;
}
