#include "game/screens/num_add_anim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using namespace engine;

class NumAddAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(5);
        GameObject* obj = GameObject::CreateUI("Reward");
        text = obj->AddComponent<Text>();
        text->text = "+0";
        anim = obj->AddComponent<NumAddAnim>();
    }
    void TearDown() override {
        scene.Clear();
        Time::Reset();
    }
    /// The values shown, one entry per change, over `seconds` of 60 fps frames; `frames` gets
    /// the frame of each change.
    std::vector<int> Run(float seconds, std::vector<int>* frames = nullptr) {
        std::vector<int> shown = {std::stoi(text->text)};
        for (int f = 1; f <= int(seconds * 60); ++f) {
            scene.RunFrame(1 / 60.0f);
            if (std::stoi(text->text) != shown.back()) {
                shown.push_back(std::stoi(text->text));
                if (frames) frames->push_back(f);
            }
        }
        return shown;
    }
    Scene scene;
    Text* text = nullptr;
    NumAddAnim* anim = nullptr;
};

TEST_F(NumAddAnimTest, ALevelRewardOf100CountsInStepsOfTwoToSixAndEndsOnIt) {
    anim->Init(0, 100, 0.8f);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(anim->numVar, 5);
    std::vector<int> frames;
    const std::vector<int> shown = Run(3, &frames);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FALSE(anim->isAnim);
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], 2) << i;
        EXPECT_LE(shown[i] - shown[i - 1], 6) << i;
    }
    // A step every 0.04 s, which 60 fps frames reach on every third frame.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 3);
    EXPECT_GE(shown.size(), 100u / 6);
    EXPECT_LE(shown.size(), 100u / 2 + 1);
}

// Ends that divide into fewer steps than the count has, and a quotient of exactly 1, whose step
// range holds only 0: every count still ends on its end.
TEST_F(NumAddAnimTest, EveryCountEndsExactlyOnItsEnd) {
    struct Case {
        int from, to;
        float seconds;
    } cases[] = {{0, 0, 0.8f}, {0, 50, 0.8f}, {0, 20, 0.8f}, {0, 39, 0.8f}, {0, 1050, 0.8f},
                 {0, 7, 0.8f}, {100, 350, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        anim->Init(c.from, c.to, c.seconds);
        const std::vector<int> shown = Run(4);
        EXPECT_EQ(shown.front(), c.from);
        EXPECT_EQ(shown.back(), c.to);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    }
}

TEST_F(NumAddAnimTest, ARewardOfNothingShowsZeroAtOnceAndARestartBeginsAgain) {
    anim->Init(0, 0, 0.8f);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(Run(1).size(), 1u);
    anim->Init(0, 300, 0.8f);
    Run(0.3f);
    anim->Init(0, 50, 0.8f);  // a second count replaces the first from its own start
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(Run(2).back(), 50);
}

}  // namespace
}  // namespace game
