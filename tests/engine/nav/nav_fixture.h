#pragma once
// A 20 x 20 m yard shared by the navigation tests.
#include <gtest/gtest.h>

#include "engine/nav/nav.h"

namespace engine::test {

/// A 20 x 20 m square of ground centred on the origin, with the given boxes.
inline NavMeshSource Yard(std::vector<NavBox> boxes = {}) {
    NavMeshSource s = NavMeshSource::Rectangle({-10, -10}, {10, 10});
    s.boxes = std::move(boxes);
    s.cellSize = 0.2f;
    return s;
}

/// A wall across the yard along x from -6 to 6, 1 m thick, 2 m high.
inline NavBox Wall() {
    return {.center = {0, 1, 0}, .halfExtents = {6, 1, 0.5f}};
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(7);
        NavMesh::ClearCache();
        NavMesh::SetCurrent(nullptr);
    }
    void TearDown() override {
        scene.Clear();
        NavMesh::SetCurrent(nullptr);
        NavMesh::ClearCache();
    }
    /// Runs frames of 1/60 s until `done` holds or `seconds` of game time have passed.
    template <typename Fn>
    void RunUntil(float seconds, Fn&& done) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) scene.RunFrame(1.0f / 60);
    }
    Scene scene;
};

}  // namespace engine::test
