#pragma once
// Shared set-up of the user-interface tests: a scene at the reference screen size (one canvas
// unit = one pixel, the canvas centre at (540, 960)), an event system, and pointer helpers that
// go through engine::Input exactly as the app does.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Time::Reset();
        Input::Reset();
        Canvas::SetScreenSize(1080, 1920);
        scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
        canvas = ui::CreateCanvas("Canvas");
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Step();
    }
    ~UiTest() override {
        scene.Clear();
        Input::Reset();
        Canvas::SetScreenSize(1080, 1920);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.RunFrame(1.0f / 60.0f);
    }
    void Down(Vec2 p) {
        Input::InjectPointerDown(p);
        Step();
    }
    void MoveTo(Vec2 p) {
        Input::InjectPointerMove(p);
        Step();
    }
    void Up(Vec2 p) {
        Input::InjectPointerUp(p);
        Step();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    /// Presses at `from`, moves to `to` in `steps` frames, releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 6) {
        Down(from);
        for (int i = 1; i <= steps; ++i) MoveTo(glm::mix(from, to, float(i) / float(steps)));
        Up(to);
    }

    /// A centred rectangle whose centre is at `centre` screen pixels (direct child of the canvas).
    Image* Box(const std::string& name, Vec2 centre, Vec2 size, Transform* parent = nullptr,
               Vec4 colour = {1, 1, 1, 1}) {
        Transform* p = parent ? parent : canvas->transform();
        Image* img = ui::CreateImage(name, p, size, colour);
        Vec2 origin(540, 960);
        if (parent && parent != canvas->transform() && parent->isRect())
            origin = static_cast<RectTransform*>(parent)->worldRect().center();
        img->rectTransform()->SetAnchoredPosition(centre - origin);
        return img;
    }

    std::vector<std::string> HitNames(Vec2 p) const {
        std::vector<std::string> names;
        for (const RaycastResult& r : EventSystem::RaycastAll(p)) names.push_back(r.name);
        return names;
    }

    Scene scene;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace engine::test
