// loop_shots OUT_DIR [WIDTHxHEIGHT] [LANGUAGE]
//
// Boots the game offscreen on a fresh profile and walks the level loop's panels the way a player
// would (taps and drags injected at screen positions), saving one PNG per panel:
// select, draw (with a stroke painted), draw_finish, draw_hand (the first level's tutorial),
// strip (the mannequins' render textures), play (the city with the scope closed), play_reload
// (the magazine refilling), play_scope (the scope open, aimed at the target), play_hit (the
// shot's hit mark), win (the shot won the level), win_gift, fail and result. The fail panel is
// opened as the shooting screen would open it.
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "game/boot/boot.h"
#include "game/profile/user_data.h"
#include "game/scene/draw_set.h"
#include "game/screens/level_links.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_play.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player.h"
#include "game/screens/ui_result.h"
#include "game/ui/ui_manager.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace game;

namespace {

Session* session = nullptr;
fs::path out;
std::string prefix;
int failures = 0;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        session->scene().RunFrame(1 / 60.0f);
        session->renderer()->RenderFrame(&session->scene());
        session->renderer()->Present();
    }
}

void Shot(const std::string& name) {
    const fs::path path = out / (prefix + name + ".png");
    if (!session->renderer()->SaveScreenshotPng(path.string())) ++failures;
    std::printf("%s\n", path.c_str());
}

GameObject* Find(const std::string& path) {
    Transform* root = session->gameScene().uiRoot->transform();
    Transform* t = root->Find(path);
    if (!t) std::fprintf(stderr, "loop_shots: no %s\n", path.c_str());
    return t ? t->gameObject() : nullptr;
}

Vec2 Centre(GameObject* g) {
    return g ? g->rectTransform()->worldRect().center() : Vec2(0);
}

void Tap(Vec2 at) {
    Input::InjectPointerDown(at);
    Frames(2);
    Input::InjectPointerUp(at);
    Frames(2);
}

void Drag(Vec2 from, Vec2 to, int steps) {
    Input::InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        Input::InjectPointerMove(glm::mix(from, to, float(i) / float(steps)));
        Frames(1);
    }
    Input::InjectPointerUp(to);
    Frames(1);
}

bool Open(UIID id) {
    GameObject* g = UIManager::GetUi(id);
    return g && g->activeSelf();
}

/// Shows the mannequins' render textures in a row at the top, as a target strip would.
GameObject* ShowStrip() {
    GameObject* strip = GameObject::CreateUI("Strip", session->gameScene().uiRoot->transform());
    ui::SetRect(strip->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -420}, {900, 512});
    for (int i = 0; i < 3; ++i) {
        GameObject* cell = GameObject::CreateUI("Slot", strip->transform());
        ui::SetRect(cell->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {float(i - 1) * 300, 0},
                    {288, 512});
        auto* img = cell->AddComponent<RawImage>();
        img->texture = UI_Draw::instance->m_Camera_RenderTextures[size_t(i)]->colorTexture();
        img->uvRect = scene::kMannequinPictureUv;
    }
    return strip;
}

/// The chest of the first living target (its head when `head`), a world point.
std::optional<Vec3> TargetPoint(bool head) {
    Transform* living = FP_GameTra::instance ? FP_GameTra::instance->m_Enemy_Tra.Get() : nullptr;
    if (!living || living->childCount() == 0) return std::nullopt;
    Transform* person = living->GetChild(0);
    if (head)
        if (auto* enemy = person->gameObject()->GetComponent<FP_Enemy>())
            for (const Ref<GameObject>& part : enemy->m_Skeleton_List)
                if (part && part->name() == FP_Enemy::kHeadPartName)
                    return part->transform()->position();
    return person->position() + Vec3(0, 1.25f, 0);
}

/// How far `point` is from the middle of the screen, pixels (none when it is behind).
std::optional<Vec2> OffCentre(Vec3 point) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const Vec3 s = cam->WorldToScreenPoint(point);
    if (s.z <= 0) return std::nullopt;
    return Vec2(s) - Vec2(cam->pixelWidth() / 2, cam->pixelHeight() / 2);
}

/// Moves the held finger from `finger` until the target sits under the middle of the screen,
/// within `within` pixels; the finger stays down. Lifts and presses again at `regrip` when the
/// finger nears an edge (only with the scope closed: a release through the scope fires).
/// Through the scope a moving target is led by its motion during the bullet's flight.
bool Steer(Vec2 finger, bool head, float within, std::optional<Vec2> regrip) {
    std::optional<Vec3> last = TargetPoint(head);
    Vec3 velocity(0);
    for (int i = 0; i < 600; ++i) {
        const std::optional<Vec3> p = TargetPoint(head);
        if (!p || !last) return false;
        velocity = glm::mix(velocity, (*p - *last) * 60.0f, 0.5f);
        last = p;
        Vec3 aim = *p;
        if (!regrip && FP_Player::instance) {
            const float flight = glm::length(*p - Camera::main()->transform()->position()) /
                                 std::max(FP_Player::instance->bulletSpeed, 1.0f);
            aim += velocity * (flight + 1.0f / 60);
        }
        const std::optional<Vec2> d = OffCentre(aim);
        if (!d) return false;
        if (glm::length(*d) < within && i > 20) return true;
        Vec2 next = finger + glm::clamp(*d * 0.5f, Vec2(-30), Vec2(30));
        if (next.x < 160 || next.x > float(Camera::main()->pixelWidth()) - 160 || next.y < 250 ||
            next.y > float(Camera::main()->pixelHeight()) - 450) {
            if (!regrip) return false;
            Input::InjectPointerUp(finger);
            Frames(1);
            finger = next = *regrip;
            Input::InjectPointerDown(finger);
            Frames(1);
            continue;
        }
        finger = next;
        Input::InjectPointerMove(finger);
        Frames(1);
    }
    return false;
}

/// Aims as a player does: turns the view roughly onto the target with the scope closed, then
/// presses the start-shooting image at `start` and steadies the reticle on it through the scope.
/// The finger stays down.
bool AimAt(Vec2 start, bool head) {
    const Vec2 middle(float(Camera::main()->pixelWidth()) / 2,
                      float(Camera::main()->pixelHeight()) * 0.55f);
    Input::InjectPointerDown(middle);
    Frames(1);
    const bool rough = Steer(middle, head, 40, middle);
    Input::InjectPointerUp(middle);
    Frames(20);
    if (!rough) return false;
    Input::InjectPointerDown(start);
    Frames(1);
    return Steer(start, head, 2, std::nullopt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loop_shots OUT_DIR [WIDTHxHEIGHT] [LANGUAGE]\n");
        return 2;
    }
    out = argv[1];
    int width = 1080, height = 1920;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
    const std::string language = argc > 3 ? argv[3] : "English";
    fs::create_directories(out);
    prefix = language + "_" + std::to_string(width) + "x" + std::to_string(height) + "_";
    const fs::path data = fs::temp_directory_path() / ("loop-shots-" + std::to_string(::getpid()));
    fs::remove_all(data);

    // Adverts close by themselves, so the walk goes on past the interstitial of the drawing.
    AdsConfig ads = AdsConfig::FromEnvironment();
    ads.viewer = AdViewer::WatchToEnd;
    ads.interstitialCountdown = 0.5f;
    BootResult booted = Boot({.dataDir = data,
                              .seed = 7,
                              .mode = RenderMode::Offscreen,
                              .width = width,
                              .height = height,
                              .systemLanguage = language,
                              .useControllers = false,
                              .logFile = false,
                              .adsConfig = ads});
    if (!booted) {
        std::fprintf(stderr, "loop_shots: %s\n", booted.message.c_str());
        return 1;
    }
    session = booted.session.get();

    Frames(200);  // loading, then the title screen's intro
    // The first level's tutorial hand: the start button goes straight to the drawing.
    Tap(Centre(Find("UI_Main/SelectTarget_Btn")));
    Frames(150);
    Shot("draw_hand");
    // Leave the drawing as if it had never opened: the camera back over the city.
    UIManager::CloseUIByID(UIID::UI_Draw);
    for (const auto& cam : UI_Draw::instance->m_Camera_Objs) cam->SetActive(false);
    if (Camera* main = Camera::main()) {
        main->transform()->GetChild(0)->gameObject()->SetActive(false);
        main->transform()->SetPosition({0, 12, -30});
    }

    // A later level: the target selection.
    UserData::SetRecentLevel(7);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    Frames(70);
    Tap(Centre(Find("UI_Main/SelectTarget_Btn")));
    Frames(60);
    Shot("select");
    Tap(Centre(Find("UI_SelectTarget/Target_Btn_1")));
    Frames(80);

    // Paint: a red top over the chest and arms, blue trousers, black hair.
    auto at = [](Vec3 local) {
        GameObject* cam = UI_Draw::instance->m_Camera_Objs[0].Get();
        Transform* figure = cam->transform()->GetChild(0);
        return Vec2(cam->GetComponent<Camera>()->WorldToScreenPoint(figure->TransformPoint(local)));
    };
    Tap(Centre(Find("UI_Draw/Color_List/Colors/Color_3")));
    for (float y = 1.42f; y > 0.95f; y -= 0.035f)
        Drag(at({-0.2f, y, -0.12f}), at({0.2f, y, -0.12f}), 8);
    for (int side : {-1, 1})
        Drag(at({side * 0.21f, 1.40f, -0.05f}), at({side * 0.26f, 1.05f, -0.04f}), 6);
    Tap(Centre(Find("UI_Draw/Color_List/Colors/Color_7")));
    for (float x : {-0.13f, -0.09f, -0.06f, 0.06f, 0.09f, 0.13f})
        Drag(at({x, 0.93f, -0.07f}), at({x * 0.9f, 0.12f, -0.05f}), 12);
    Tap(Centre(Find("UI_Draw/Color_List/Colors/Color_0")));
    for (float y = 1.74f; y > 1.62f; y -= 0.03f)
        Drag(at({-0.11f, y, -0.08f}), at({0.11f, y, -0.08f}), 6);
    Frames(30);
    Shot("draw");
    for (int i = 0; i < 3 && !Find("UI_Draw/Finish_Btn")->activeSelf(); ++i) {
        if (GameObject* next = Find("UI_Draw/NextClue_Btn"); next && next->activeSelf())
            Tap(Centre(next));
        Frames(70);
    }
    Shot("draw_finish");
    Tap(Centre(Find("UI_Draw/Finish_Btn")));
    Frames(70);  // the interstitial of the first finished drawing closes
    GameObject* strip = ShowStrip();
    Frames(3);
    Shot("strip");
    Destroy(strip);

    // The shooting screen: the city; a magazine spent on the empty square in the middle of the
    // view and the reload; then the scope on the target and the shot.
    Frames(60);
    Shot("play");
    const Vec2 start = Centre(Find("UI_Play/StartShooting_Img"));
    if (UI_Play* play = UI_Play::instance) {
        for (int shot = 0; shot < 12 && play->shootState != ShootState::ShootCooling; ++shot) {
            Tap(start);
            Frames(30);
        }
        Frames(40);
        Shot("play_reload");
        Frames(int(play->refreshTime * 60) + 30);
        if (!AimAt(start, false)) std::fprintf(stderr, "loop_shots: the aim did not settle\n");
        Frames(20);
        Shot("play_scope");
        Input::InjectPointerUp(start);
        Frames(24);
        Shot("play_hit");  // the hit mark, the body starting to fall
        for (int i = 0; i < 180 && !Open(UIID::UI_Win); ++i) Frames(1);
        // The win panel's figures for three hits, one to the head.
        play->deathEnemyNum = 3;
        play->HeadshotNum = 1;
    }

    if (!Open(UIID::UI_Win)) UIManager::ShowWin();
    Frames(200);
    Shot("win");
    Tap(Centre(Find("UI_Win/Reward/Card/Draw_Btn")));
    Frames(150);
    Shot("win_gift");
    UIManager::CloseUIByID(UIID::UI_Win);

    UIManager::ShowFail();
    Frames(60);
    Shot("fail");
    UIManager::CloseUIByID(UIID::UI_Fail);

    if (GameObject* result = Find("UI_Result")) {
        result->SetActive(true);
        Frames(30);
        Shot("result");
    }
    booted.session.reset();
    fs::remove_all(data);
    return failures ? 1 : 0;
}
