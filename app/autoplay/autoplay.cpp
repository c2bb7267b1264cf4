#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "app/autoplay/screen.h"
#include "app/autoplay/sight.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/art/art_paths.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_play.h"
#include "game/screens/ui_win.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_game.h"
#include "game/world/fp_player.h"

namespace app::autoplay {
using namespace engine;
using game::UIID;

namespace {

constexpr int kSettleFrames = 6;          // after a tap, before looking again
constexpr int kPictureDelayFrames = 75;   // a panel's picture waits for its opening to settle
/// Frames a panel's picture waits after it opens: the drawing screen's first clue slides into
/// place by 1.5 s, the win panel counts its reward up and shows both claim buttons by 2.5 s.
int PictureDelayFrames(UIID id) {
    if (id == UIID::UI_Draw) return 100;
    if (id == UIID::UI_Win) return 165;
    return kPictureDelayFrames;
}
constexpr double kRecheckSeconds = 6;    // a person who could not be told apart is looked at again
constexpr int kLooksAtTheStill = 3;       // … unless it stood still through this many looks
constexpr int kEmptyPans = 10;            // turns with nobody to look at before a try is given up
constexpr double kFailAfterShotSeconds = 3;  // a fail this soon after a shot: that shot did it
// Where a finger may rest while it steers: clear of the edge bands that pan on their own, the
// target strip at the top and the buttons at the bottom.
constexpr float kFingerLeft = 160, kFingerRight = 920, kFingerBottom = 250, kFingerTop = 1500;
constexpr float kScopeFingerLeft = 120, kScopeFingerRight = 960;
// A place with nothing of the interface on it (the middle, a little high), on the reference
// screen; scaled to the real one.
const Vec2 kOpenGround{540, 1060};
// Where a new grip through the scope presses: the middle of the screen.
const Vec2 kScopeGrip{540, 960};
constexpr int kScopeRegrips = 4;  // new grips through the scope on one person at most

const char* FeatureName(Feature f) {
    switch (f) {
        case Feature::Body: return "clothes";
        case Feature::Face: return "face";
        case Feature::Hair: return "hair";
        case Feature::Legs: return "legs";
        case Feature::RightHand: return "right hand";
        case Feature::LeftHand: return "left hand";
    }
    return "look";
}

const char* PanelName(UIID id) {
    switch (id) {
        case UIID::UI_Main: return "main";
        case UIID::UI_SelectTarget: return "select-target";
        case UIID::UI_Draw: return "draw";
        case UIID::UI_Loading: return "loading";
        case UIID::UI_Play: return "play";
        case UIID::UI_Win: return "win";
        case UIID::UI_Fail: return "fail";
        case UIID::UI_Pause: return "pause";
        case UIID::UI_Equip: return "equip";
        case UIID::UI_Gift: return "gift";
        case UIID::UI_Gain: return "gain";
        case UIID::UI_Prompt: return "prompt";
        default: return nullptr;
    }
}

bool IsOpen(UIID id) {
    GameObject* g = game::UIManager::GetUi(id);
    return g && g->activeSelf();
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

struct Step {
    enum Kind { Down, Move, Up, Wait } kind = Wait;
    Vec2 at{0, 0};
    int after = 0;  // frames to wait once it is given
};

enum class Aim { Look, Rough, ZoomPress, Zoom, Fine, Abort, Fired };

}  // namespace

struct Player::State {
    Settings settings;
    Renderer* renderer = nullptr;
    std::mt19937_64 rng;
    Totals totals;
    bool picturesOk = true;

    // ---- The finger ----
    std::deque<Step> steps;
    int wait = 0;
    bool down = false;
    Vec2 finger{0, 0};
    std::map<const GameObject*, Vec2> lastCentres;  // buttons seen last frame, to tap only still ones

    // ---- Pictures ----
    std::set<UIID> pictured;
    std::map<UIID, int> openFor;
    int pictureCount = 0;
    std::string pictureDue;
    int advertFrames = 0;
    bool advertPictured = false;
    bool choosingSeen = false;

    // ---- What was read on the drawing screen ----
    std::optional<Lexicon> lexicon;
    std::vector<std::vector<std::string>> clueTexts;  // per group, in the order shown
    int drawGroup = 0;
    bool drawOpen = false;
    int strokesDue = 0;
    bool counterGone = true;
    bool pickColour = false;

    // ---- The level being played ----
    bool playing = false;
    int level = 0, target = 0;
    double started = 0;
    int shots = 0, kills = 0;
    double lastShot = -1e9;
    // Restarting the level from the pause panel: asked for, and the fresh try to begin.
    bool restartPending = false, wantRestart = false, freshTry = false;
    // Giving up a contract that ran out of time: through the pause panel to the main menu,
    // and on to another contract.
    bool abandonPending = false, wantMenu = false;
    int restarts = 0;
    std::string restartWhy;
    double tryStarted = 0, lastProgress = 0;
    int killsBeforeTry = 0;
    std::string lossReason;
    std::map<std::pair<int, Feature>, int> unseen;  // (group, feature) never told apart

    // ---- Win panel ----
    bool winOpen = false, claimed = false, tripleTried = false;
    double claimAt = 0;
    // ---- Gift panel ----
    bool giftOpen = false;
    double giftDrawnAt = -1;

    // ---- Shooting ----
    Aim aim = Aim::Look;
    int aimFrames = 0;
    uint64_t targetId = 0;
    Vec3 lastPoint{0}, velocity{0};
    bool tracked = false;
    std::set<uint64_t> ruledOut;
    std::map<uint64_t, double> lookedAt;
    std::map<uint64_t, int> looks;  // how often a person was looked at without telling
    int emptyPans = 0;              // turns of the view in a row with nobody to look at
    int regrips = 0;                // new grips through the scope on the person looked at
    int panStep = 0;
    float lastFov = 0;
    int steadyFov = 0;
    std::array<int, 3> counted{};  // kills per group as the strip showed them

    // ---------------------------------------------------------------------------------------

    Vec2 Screen() const {
        Camera* cam = Camera::main();
        return cam ? Vec2(cam->pixelWidth(), cam->pixelHeight()) : Vec2(1080, 1920);
    }
    Vec2 Scaled(Vec2 reference) const { return reference * (Screen() / Vec2(1080, 1920)); }

    void Inject(Step::Kind kind, Vec2 at) {
        switch (kind) {
            case Step::Down:
                Input::InjectPointerDown(at);
                down = true;
                finger = at;
                break;
            case Step::Move:
                Input::InjectPointerMove(at);
                finger = at;
                break;
            case Step::Up:
                Input::InjectPointerUp(at);
                down = false;
                finger = at;
                break;
            case Step::Wait:
                break;
        }
    }
    void Queue(Step::Kind kind, Vec2 at, int after) { steps.push_back({kind, at, after}); }
    void Tap(Vec2 at) {
        Queue(Step::Down, at, 2);
        Queue(Step::Up, at, 2);
        Queue(Step::Wait, at, kSettleFrames);
    }
    void Drag(Vec2 from, Vec2 to, int frames) {
        Queue(Step::Down, from, 1);
        for (int i = 1; i <= frames; ++i) Queue(Step::Move, glm::mix(from, to, float(i) / frames), 1);
        Queue(Step::Up, to, 1);
    }
    /// A button that stood still since last frame (a panel sliding in is not tapped yet).
    bool Still(const SeenButton* b) const {
        if (!b) return false;
        auto it = lastCentres.find(b->object);
        return it != lastCentres.end() && glm::length(it->second - b->centre) < 0.5f;
    }
    bool TapIfStill(const SeenButton* b) {
        if (!Still(b)) return false;
        Tap(b->centre);
        return true;
    }

    // ---- Pictures of the panels ----

    /// Notes the panels on screen and picks the picture due; true while a panel that has just
    /// appeared waits for its picture (the player looks at it first).
    bool NotePanels() {
        // A level's pictures start when its target is chosen or its drawing screen opens.
        const bool choosing = IsOpen(UIID::UI_SelectTarget) || IsOpen(UIID::UI_Draw);
        if (choosing && !choosingSeen) {
            pictured.clear();
            openFor.clear();
            advertPictured = false;
            // For the report and the pictures' names: the level the profile is on.
            level = game::UserData::GetRecentLevel();
        }
        choosingSeen = choosing;
        if (settings.shotsDir.empty() || !renderer) return false;
        if (AdvertShowing()) {
            if (advertPictured) return false;
            if (++advertFrames >= kPictureDelayFrames && pictureDue.empty()) {
                advertPictured = true;
                pictureDue = Picture("advert");
            }
            return true;
        }
        advertFrames = 0;
        bool waiting = false;
        for (int i = 0; i < int(UIID::UI_Rate); ++i) {
            const UIID id = UIID(i);
            const char* name = PanelName(id);
            if (!name || !IsOpen(id)) {
                openFor.erase(id);
                continue;
            }
            if (pictured.count(id)) continue;
            waiting = true;
            if (++openFor[id] >= PictureDelayFrames(id) && pictureDue.empty()) {
                pictured.insert(id);
                pictureDue = Picture(name);
            }
        }
        return waiting;
    }
    std::string Picture(const char* name) {
        char file[96];
        std::snprintf(file, sizeof file, "%03d-level%d-%s.png", ++pictureCount,
                      level ? level : game::UserData::GetRecentLevel(), name);
        return (std::filesystem::path(settings.shotsDir) / file).string();
    }

    // ---- Level records ----

    void StartLevel() {
        playing = true;
        // For the report only: the level number the player's profile shows, and the contract
        // chosen. Nothing the player decides reads them.
        level = game::UserData::GetRecentLevel();
        target = game::FP_Game::instance ? game::FP_Game::instance->targetID : 0;
        started = Time::time();
        shots = kills = 0;
        lastShot = -1e9;
        restarts = 0;
        restartWhy.clear();
        BeginTry();
    }
    /// A fresh try of the level: the persons are placed anew, nobody is known yet.
    void BeginTry() {
        tryStarted = lastProgress = Time::time();
        killsBeforeTry = kills;
        freshTry = false;
        unseen.clear();
        ruledOut.clear();
        lookedAt.clear();
        looks.clear();
        emptyPans = 0;
        counted = {};
        aim = Aim::Look;
        aimFrames = 0;
        panStep = 0;
    }
    void EndLevel(bool won, int hits, int headShots, const std::string& why) {
        if (!playing) return;
        playing = false;
        ++totals.levels;
        (won ? totals.won : totals.lost) += 1;
        totals.shots += shots;
        std::string line = "level " + std::to_string(level) + " target " + std::to_string(target) +
                           ": " + Plural(shots, "shot", "shots") + ", " +
                           Plural(hits, "hit", "hits") + ", " +
                           Plural(headShots, "head shot", "head shots") + ", ";
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f s", Time::time() - started);
        line += won ? std::string("won in ") + secs : "lost after " + std::string(secs) + ": " + why;
        if (restarts)
            line += " (" + Plural(restarts, "restart", "restarts") + " on the way: " + restartWhy + ")";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    std::string NeverSeen() const {
        // The clue that kept persons from being told apart most often.
        const std::pair<const std::pair<int, Feature>, int>* most = nullptr;
        for (const auto& e : unseen)
            if (!most || e.second > most->second) most = &e;
        if (!most) return "no one in view matched the clues";
        const Feature f = most->first.second;
        const bool many = f == Feature::Body || f == Feature::Legs;  // "clothes", "legs"
        return "group " + std::to_string(most->first.first + 1) + "'s " + FeatureName(f) +
               (many ? " were" : " was") + " never seen";
    }

    // ---- The strip's counters: which groups still need someone ----

    /// (killed, wanted) per slot shown; empty when the strip is not on screen.
    std::vector<std::pair<int, int>> Strip() const {
        std::vector<std::pair<int, int>> out;
        game::UI_Play* play = game::UI_Play::instance;
        Transform* strip = play ? play->m_TargetImg_List_Tra.Get() : nullptr;
        if (!strip) return out;
        for (int i = 0; i < strip->childCount(); ++i) {
            Transform* slot = strip->GetChild(i);
            if (!Shown(slot->gameObject())) break;
            Transform* box = slot->childCount() > 1 ? slot->GetChild(1) : nullptr;
            Transform* label = box && box->childCount() > 0 ? box->GetChild(0) : nullptr;
            Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
            int wanted = 0;
            std::optional<int> killed = NumberIn(Read(text), &wanted);
            out.push_back({killed.value_or(0), wanted});
        }
        return out;
    }
    std::vector<std::vector<std::vector<Look>>> OpenGroups(std::vector<int>& index) const {
        std::vector<std::vector<std::vector<Look>>> out;
        index.clear();
        const auto strip = Strip();
        for (size_t g = 0; g < strip.size() && g < clueTexts.size(); ++g) {
            if (strip[g].first >= strip[g].second) continue;
            std::vector<std::vector<Look>> clues;
            for (const std::string& t : clueTexts[g]) clues.push_back(lexicon->Meaning(t));
            out.push_back(std::move(clues));
            index.push_back(int(g));
        }
        return out;
    }

    // ---- Thinking, once a frame while the finger is free ----

    void Think() {
        std::vector<SeenButton> buttons = TappableButtons();
        struct Remember {
            State& s;
            const std::vector<SeenButton>& b;
            ~Remember() {
                s.lastCentres.clear();
                for (const SeenButton& x : b) s.lastCentres[x.object] = x.centre;
            }
        } remember{*this, buttons};

        if (AdvertShowing()) {
            if (std::optional<Vec2> close = AdvertCloseButton()) Tap(*close);
            return;
        }
        if (!IsOpen(UIID::UI_Win)) winOpen = false;
        if (!IsOpen(UIID::UI_Gift)) giftOpen = false;
        if (!IsOpen(UIID::UI_Draw)) drawOpen = false;

        if (IsOpen(UIID::UI_Prompt)) return;  // it goes by itself
        if (IsOpen(UIID::UI_Gain)) {
            TapIfStill(WithWords(buttons, Words("txt_gain_close")));
            return;
        }
        if (IsOpen(UIID::UI_Gift)) return OnGift(buttons);
        if (IsOpen(UIID::UI_Equip)) {
            TapIfStill(WithPicture(buttons, game::art::kIconClose));
            return;
        }
        if (IsOpen(UIID::UI_Pause)) {
            if (wantMenu) {
                if (TapIfStill(WithWords(buttons, Words("txt_main_menu")))) wantMenu = false;
                return;
            }
            const bool restart = wantRestart;
            if (TapIfStill(WithWords(buttons, Words(restart ? "txt_pause_restart"
                                                            : "txt_pause_resume"))) &&
                restart) {
                wantRestart = false;
                freshTry = true;
            }
            return;
        }
        if (IsOpen(UIID::UI_Fail)) {
            if (playing) {
                const bool ourShot = Time::time() - lastShot < kFailAfterShotSeconds;
                if (ourShot) ++totals.shotsAtNonTargets;
                EndLevel(false, kills, 0,
                         ourShot ? "a shot hit a person who was not a target"
                                 : "the game ended it (no shot of ours just before)");
            }
            TapIfStill(WithWords(buttons, Words("txt_fail_restart")));
            return;
        }
        if (IsOpen(UIID::UI_Win)) return OnWin(buttons);
        if (IsOpen(UIID::UI_Draw)) return OnDraw(buttons);
        if (IsOpen(UIID::UI_Play)) return OnPlay(buttons);
        if (IsOpen(UIID::UI_SelectTarget)) {
            std::vector<const SeenButton*> contracts;
            for (const SeenButton& b : buttons)
                for (const std::string& w : b.words)
                    if (w == Words("txt_select_normal")) contracts.push_back(&b);
            if (!contracts.empty())
                TapIfStill(contracts[std::uniform_int_distribution<size_t>(
                    0, contracts.size() - 1)(rng)]);
            return;
        }
        if (IsOpen(UIID::UI_Main)) {
            TapIfStill(WithWords(buttons, Words("txt_main_start")));
            return;
        }
    }

    void OnGift(const std::vector<SeenButton>& buttons) {
        if (!giftOpen) {
            giftOpen = true;
            giftDrawnAt = -1;
        }
        if (const SeenButton* free = WithWords(buttons, Words("txt_gift_free"))) {
            if (TapIfStill(free)) giftDrawnAt = Time::time();
            return;
        }
        // Let the draw run its course before leaving.
        if (giftDrawnAt >= 0 && Time::time() - giftDrawnAt < 4) return;
        TapIfStill(WithPicture(buttons, game::art::kIconClose));
    }

    void OnWin(const std::vector<SeenButton>& buttons) {
        game::UI_Win* win = game::UI_Win::instance;
        if (!winOpen) {
            winOpen = true;
            claimed = tripleTried = false;
        }
        const SeenButton* claim = WithWords(buttons, Words("txt_win_claim"));
        const SeenButton* triple = WithWords(buttons, Words("txt_win_triple"));
        if (playing && claim && win) {
            // The figures have finished counting once the claim button shows.
            const int perHit = game::UI_Config::GetWin_LevelReward(1);
            const int perHead = game::UI_Config::GetWin_HeadshotReward(1);
            const int reward = NumberIn(Read(win->m_LevelReward_Text.Get())).value_or(0);
            const int heads = NumberIn(Read(win->m_HeadshotReward_Text.Get())).value_or(0);
            const int multiplier = std::max(1, game::FP_Game::instance ? game::FP_Game::instance->totalVar : 1);
            EndLevel(true, killsBeforeTry + reward / (perHit * multiplier),
                     heads / (perHead * multiplier), "");
        }
        if (!claimed && claim && triple) {
            // Now and then a video for triple gold; if none plays, the plain claim.
            if (!tripleTried && std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
                if (TapIfStill(triple)) {
                    tripleTried = true;
                    claimAt = Time::time();
                }
                return;
            }
            if (tripleTried && Time::time() - claimAt < 3) return;
            if (TapIfStill(claim)) claimed = true;
            return;
        }
        if (TapIfStill(WithWords(buttons, Words("txt_win_open_gift")))) return;
        TapIfStill(WithWords(buttons, Words("txt_next_level")));
    }

    void OnDraw(const std::vector<SeenButton>& buttons) {
        game::UI_Draw* draw = game::UI_Draw::instance;
        if (!draw) return;
        if (!drawOpen) {
            drawOpen = true;
            clueTexts.clear();
            drawGroup = 0;
            strokesDue = 0;
            counterGone = true;
            if (!lexicon) lexicon = Lexicon::FromGame();
        }
        // A clue is read once its counter shows (the dialog has settled): "2/3" is the second
        // of three. After a next-clue or next-target tap the old counter is still up for a
        // moment: the next reading waits until it has gone.
        int of = 0;
        const bool counterShown = Shown(draw->m_ClueNum_Obj.Get());
        if (!counterShown) counterGone = true;
        const std::optional<int> nth = NumberIn(Read(draw->m_ClueNum_Text.Get()), &of);
        if (nth && *nth >= 1 && counterShown && counterGone) {
            if (int(clueTexts.size()) <= drawGroup) clueTexts.resize(drawGroup + 1);
            std::vector<std::string>& read = clueTexts[drawGroup];
            if (int(read.size()) < *nth) read.resize(*nth);
            if (read[*nth - 1].empty()) {
                read[*nth - 1] = Read(draw->m_Clue_Info_Text.Get());
                Log::Debug("autoplay: group ", drawGroup + 1, " clue ", *nth, "/", of, " reads \"",
                           read[*nth - 1], "\" (", lexicon->Meaning(read[*nth - 1]).size(),
                           " looks)");
                strokesDue = 1 + std::uniform_int_distribution<int>(0, 1)(rng);
                pickColour = true;
            }
        }
        if (pickColour) {
            // A colour from the palette for this clue's strokes.
            pickColour = false;
            std::vector<const SeenButton*> palette;
            Transform* colours = draw->m_Color_List_Tra.Get();
            for (const SeenButton& b : buttons)
                if (colours && b.object->transform()->parent() == colours) palette.push_back(&b);
            if (!palette.empty()) {
                Tap(palette[std::uniform_int_distribution<size_t>(0, palette.size() - 1)(rng)]->centre);
                return;
            }
        }
        if (strokesDue > 0) {
            // A stroke across the mannequin, somewhere between its shoulders and knees.
            --strokesDue;
            std::uniform_real_distribution<float> x(420, 660), y(800, 1250);
            Drag(Scaled({x(rng), y(rng)}), Scaled({x(rng), y(rng)}), 10);
            Queue(Step::Wait, {}, 4);
            return;
        }
        if (TapIfStill(WithWords(buttons, Words("txt_draw_next_clue")))) {
            counterGone = false;
            return;
        }
        if (TapIfStill(WithWords(buttons, Words("txt_draw_next_target")))) {
            ++drawGroup;
            counterGone = false;
            return;
        }
        TapIfStill(WithWords(buttons, Words("txt_draw_finish")));
    }

    // ---- The shooting screen ----

    static std::optional<Vec2> OffCentre(Vec3 point) {
        Camera* cam = Camera::main();
        const Vec3 s = cam->WorldToScreenPoint(point);
        if (s.z <= 0) return std::nullopt;
        return Vec2(s) - Vec2(cam->pixelWidth() / 2, cam->pixelHeight() / 2);
    }
    static float PixelsPerMetre(float distance) {
        Camera* cam = Camera::main();
        const float f = cam->pixelHeight() * 0.5f / std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        return f / std::max(distance, 0.5f);
    }
    /// Whether the finger may go to `p`. Through the scope it cannot lift to take a new grip
    /// (that would fire), so it may go anywhere up and down; only the left and right edge bands
    /// turn the view by themselves.
    bool FingerFree(Vec2 p, bool scope) const {
        const Vec2 lo = Scaled({scope ? kScopeFingerLeft : kFingerLeft, scope ? 30 : kFingerBottom});
        const Vec2 hi = Scaled({scope ? kScopeFingerRight : kFingerRight, scope ? 1890 : kFingerTop});
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    static const SeenPerson* Find(const std::vector<SeenPerson>& seen, uint64_t id) {
        for (const SeenPerson& p : seen)
            if (p.id == id) return &p;
        return nullptr;
    }
    void SetAim(Aim a, const char* why = nullptr) {
        if (why) Log::Debug("autoplay: person ", targetId, ": ", why);
        aim = a;
        aimFrames = 0;
        tracked = false;
    }
    /// Where to aim at `p` now, and whether that part is in the open.
    static std::pair<Vec3, bool> AimPoint(const SeenPerson& p) {
        if (p.chestVisible) return {p.chest, true};
        if (p.headVisible) return {p.head, true};
        return {p.chest, false};
    }
    /// Nobody else stands in the way of a shot at `p` through the middle of the screen, in
    /// front or behind: a bullet goes on through a person it strikes, and the camera's ray
    /// beyond a falling target finds whoever stands further along it.
    bool LineClear(const std::vector<SeenPerson>& seen, const SeenPerson& p) const {
        const Vec2 mid = Screen() * 0.5f;
        const float speed = BulletSpeed();
        for (const SeenPerson& q : seen) {
            if (q.id == p.id || !q.alive) continue;
            // The figure on the screen, from its feet to over its head, as wide as a person
            // with a margin, widened by the way it walks while the bullet flies to it.
            const float ppm = PixelsPerMetre(q.distance);
            const float lead = glm::length(q.velocity) * (q.distance / speed + 0.15f) * ppm;
            const float halfWidth = 0.5f * ppm + 8 + lead;
            const float headRoom = 0.3f * ppm + 8 + lead;
            const float top = std::max(q.headOnScreen.y, q.chestOnScreen.y) + headRoom;
            const float bottom = q.chestOnScreen.y - 1.4f * ppm - 8 - lead;
            if (std::abs(q.chestOnScreen.x - mid.x) < halfWidth && mid.y < top && mid.y > bottom)
                return false;
        }
        return true;
    }
    static float BulletSpeed() {
        return game::FP_Player::instance ? std::max(game::FP_Player::instance->bulletSpeed, 1.0f)
                                         : 100.0f;
    }

    void OnPlay(const std::vector<SeenButton>& buttons) {
        game::UI_Play* play = game::UI_Play::instance;
        if (!play) return;
        if (abandonPending) {
            // Nothing starts here any more: the finger goes up, then to the pause button.
            if (down) Queue(Step::Up, finger, 1);
            else if (TapIfStill(WithPicture(buttons, game::art::kIconPause))) {
                abandonPending = false;
                wantMenu = true;
            }
            return;
        }
        if (!playing) {
            if (!Shown(play->m_StartShooting_Img_Obj.Get()) && !down) return;
            StartLevel();
        } else if (freshTry) {
            if (!Shown(play->m_StartShooting_Img_Obj.Get())) return;
            BeginTry();
        }
        if (!lexicon) lexicon = Lexicon::FromGame();
        // Kills as the strip shows them.
        const auto strip = Strip();
        for (size_t g = 0; g < strip.size() && g < counted.size(); ++g)
            if (strip[g].first > counted[g]) {
                kills += strip[g].first - counted[g];
                counted[g] = strip[g].first;
                lastProgress = Time::time();
            }
        ++aimFrames;
        const bool reloading = Shown(play->m_RefreshBullet_Slider ? play->m_RefreshBullet_Slider->gameObject() : nullptr);
        const bool closedLayout = Shown(play->m_StartShooting_Img_Obj.Get());
        const bool scopeOpen = Shown(play->m_Shooting_Obj.Get());

        switch (aim) {
            case Aim::Look: {
                if (down) {
                    Queue(Step::Up, finger, 1);
                    return;
                }
                if (reloading || !closedLayout) return;  // zooming out or reloading: wait
                if (restartPending) {
                    // Restart from the pause panel: the same clues, everyone placed anew.
                    if (TapIfStill(WithPicture(buttons, game::art::kIconPause))) {
                        restartPending = false;
                        wantRestart = true;
                    }
                    return;
                }
                const double now = Time::time();
                if (now - started > settings.levelSeconds) {
                    if (Log::Level() <= LogLevel::Debug) DescribeView();
                    EndLevel(false, kills, 0, "out of time (" + NeverSeen() + ")");
                    restartPending = false;
                    abandonPending = true;
                    return;
                }
                if (now - lastProgress > settings.trySeconds || emptyPans >= kEmptyPans) {
                    // Nobody left here who can be told to be a target (someone stands with the
                    // clue turned away for good): a fresh placement may show it.
                    if (Log::Level() <= LogLevel::Debug) DescribeView();
                    ++restarts;
                    restartWhy = NeverSeen();
                    restartPending = true;
                    return;
                }
                const uint64_t next = Choose();
                if (next) {
                    emptyPans = 0;
                    Log::Debug("autoplay: looks at person ", next);
                    targetId = next;
                    regrips = 0;
                    SetAim(Aim::Rough);
                    Inject(Step::Down, Scaled(kOpenGround));
                    return;
                }
                // Turns with nobody to look at count towards giving the try up only while nobody
                // seen before waits to be looked at again.
                bool waiting = false;
                for (const auto& [id, at] : lookedAt)
                    waiting |= now - at < kRecheckSeconds && looks[id] < kLooksAtTheStill;
                if (!waiting) ++emptyPans;
                Pan();
                return;
            }
            case Aim::Rough: {
                const std::vector<SeenPerson> seen = LookAround();
                const SeenPerson* p = Find(seen, targetId);
                if (!p || !p->alive || aimFrames > 600) {
                    if (p) lookedAt[targetId] = Time::time();
                    SetAim(Aim::Look, "rough: lost or too long");
                    return;
                }
                const std::optional<Vec2> d = OffCentre(AimPoint(*p).first);
                if (!d) {
                    SetAim(Aim::Look, "rough: behind the camera");
                    return;
                }
                if (glm::length(*d) < 25 && aimFrames > 20) {
                    Queue(Step::Up, finger, 2);
                    SetAim(Aim::ZoomPress);
                    return;
                }
                const Vec2 to = finger + glm::clamp(*d * 0.5f, Vec2(-30), Vec2(30));
                if (!FingerFree(to, false)) {
                    Queue(Step::Up, finger, 1);
                    Queue(Step::Down, Scaled(kOpenGround), 1);
                    return;
                }
                Inject(Step::Move, to);
                return;
            }
            case Aim::ZoomPress: {
                if (!closedLayout) {
                    if (aimFrames > 90) SetAim(Aim::Look, "zoom: the start image did not come back");
                    return;
                }
                Inject(Step::Down, CentreOf(*play->m_StartShooting_Img_Obj.Get()));
                SetAim(Aim::Zoom);
                lastFov = Camera::main()->fieldOfView;
                steadyFov = 0;
                return;
            }
            case Aim::Zoom: {
                const float fov = Camera::main()->fieldOfView;
                steadyFov = scopeOpen && fov >= lastFov - 1e-4f && fov < lastFov + 1e-4f ? steadyFov + 1 : 0;
                lastFov = fov;
                if (steadyFov >= 2) SetAim(Aim::Fine);
                else if (aimFrames > 180) SetAim(Aim::Abort, "zoom: did not settle");
                return;
            }
            case Aim::Fine:
                return SteerAndFire();
            case Aim::Abort: {
                // Lift the finger on the close-scope button: the scope closes without a shot.
                if (!down) {
                    SetAim(Aim::Look);
                    return;
                }
                GameObject* close = play->m_CloseShooting_Btn_Obj.Get();
                if (Shown(close)) {
                    const Vec2 c = CentreOf(*close);
                    Queue(Step::Move, c, 1);
                    Queue(Step::Up, c, 2);
                } else if (!scopeOpen) {
                    Queue(Step::Up, finger, 1);
                } else {
                    return;  // wait for the button to show: a release here would fire
                }
                SetAim(Aim::Look);
                return;
            }
            case Aim::Fired:
                if (aimFrames > 20 && (closedLayout || reloading)) SetAim(Aim::Look);
                return;
        }
    }

    /// The person to look at next: one that matches a group's every clue first, then one that
    /// cannot be told apart yet, the nearer the middle of the screen the better. 0: nobody.
    uint64_t Choose() {
        std::vector<int> index;
        const auto groups = OpenGroups(index);
        if (groups.empty()) return 0;
        const std::vector<SeenPerson> seen = LookAround();
        const Vec2 mid = Screen() * 0.5f;
        uint64_t best = 0;
        float bestScore = 1e30f;
        const double now = Time::time();
        for (const SeenPerson& p : seen) {
            if (!p.alive || ruledOut.count(p.id)) continue;
            if (!p.chestVisible && !p.headVisible) continue;
            bool matches = false, open = false;
            for (size_t g = 0; g < groups.size(); ++g) {
                const Verdict v = Compare(p, groups[g]);
                matches |= v == Verdict::Matches;
                open |= v != Verdict::RuledOut;
            }
            if (!open) {
                ruledOut.insert(p.id);
                continue;
            }
            if (!matches) {
                auto it = lookedAt.find(p.id);
                if (it != lookedAt.end() && now - it->second < kRecheckSeconds) continue;
                // Someone who stands still with a clue turned away shows it no better later.
                auto n = looks.find(p.id);
                if (n != looks.end() && n->second >= kLooksAtTheStill &&
                    glm::length(p.velocity) < 0.2f)
                    continue;
            }
            const float score = glm::length(p.chestOnScreen - mid) + (matches ? 0 : 1e5f);
            if (score < bestScore) {
                bestScore = score;
                best = p.id;
            }
        }
        return best;
    }

    /// The persons in view and what is known of them (a debug log line each).
    void DescribeView() {
        std::vector<int> index;
        const auto groups = OpenGroups(index);
        Log::Debug("autoplay: ", ruledOut.size(), " ruled out; in view now:");
        for (const SeenPerson& p : LookAround()) {
            std::string seen, verdicts;
            for (int f = 0; f < kFeatureCount; ++f) seen += p.seen[f] ? "+" : "-";
            for (const auto& g : groups) {
                const Verdict v = Compare(p, g);
                verdicts += v == Verdict::Matches ? "M" : v == Verdict::RuledOut ? "R" : "?";
            }
            Log::Debug("autoplay:   person ", p.id, " at ", p.distance, " m, screen ",
                       p.chestOnScreen.x, ",", p.chestOnScreen.y, " seen ", seen, " verdicts ",
                       verdicts, p.alive ? "" : " fallen", ruledOut.count(p.id) ? " ruled out" : "");
        }
    }

    /// Nobody to look at here: turn the view along the street, sweeping from side to side.
    void Pan() {
        // Two turns right, then four left, four right, …: about 25 degrees each.
        const int n = panStep++;
        const bool right = n < 2 || ((n - 2) / 4) % 2 == 1;
        const Vec2 a = Scaled({390, 1000}), b = Scaled({690, 1000});
        Drag(right ? a : b, right ? b : a, 20);
        Queue(Step::Wait, {}, 10);
    }

    void SteerAndFire() {
        game::UI_Play* play = game::UI_Play::instance;
        const std::vector<SeenPerson> seen = LookAround();
        const SeenPerson* p = Find(seen, targetId);
        if (!p || !p->alive) return SetAim(Aim::Abort, "fine: lost or fallen");
        std::vector<int> index;
        const auto groups = OpenGroups(index);
        bool matches = false, open = false;
        for (size_t g = 0; g < groups.size(); ++g) {
            const Verdict v = Compare(*p, groups[g]);
            matches |= v == Verdict::Matches;
            open |= v != Verdict::RuledOut;
            if (v == Verdict::CannotTell)
                for (const std::vector<Look>& clue : groups[g])
                    if (!clue.empty() && !p->seen[int(clue.front().feature)])
                        ++unseen[{index[g], clue.front().feature}];
        }
        if (!open) {
            ruledOut.insert(targetId);
            return SetAim(Aim::Abort, "fine: ruled out");
        }
        if (!matches && aimFrames > 150) {
            lookedAt[targetId] = Time::time();
            ++looks[targetId];
            return SetAim(Aim::Abort, "fine: cannot tell");
        }
        const auto [point, inTheOpen] = AimPoint(*p);
        if (!inTheOpen && aimFrames > 150) {
            lookedAt[targetId] = Time::time();
            return SetAim(Aim::Abort, "fine: not in the open");
        }
        // Lead a moving person by the way it moves during the bullet's flight.
        if (tracked) velocity = glm::mix(velocity, (point - lastPoint) * 60.0f, 0.5f);
        else velocity = Vec3(0);
        tracked = true;
        lastPoint = point;
        const float flight =
            glm::length(point - Camera::main()->transform()->position()) / BulletSpeed();
        const std::optional<Vec2> d = OffCentre(point + velocity * (flight + 1.0f / 60));
        if (!d) return SetAim(Aim::Abort, "fine: behind the camera");
        if (matches && inTheOpen && glm::length(*d) < 2.5f && aimFrames > 20 &&
            LineClear(seen, *p) && !play->isLaunchCooling) {
            Inject(Step::Up, finger);
            Log::Debug("autoplay: fires at person ", targetId, " ", p->distance, " m away");
            ++shots;
            lastShot = Time::time();
            SetAim(Aim::Fired);
            return;
        }
        const Vec2 to = finger + glm::clamp(*d * 0.5f, Vec2(-30), Vec2(30));
        if (aimFrames > 600) {
            lookedAt[targetId] = Time::time();
            return SetAim(Aim::Abort, "fine: too long");
        }
        if (!FingerFree(to, true)) {
            // A new grip without a shot: lift the finger on the close-scope button and press
            // again in the middle while the scope is still open (it zooms in again at once).
            GameObject* close = play->m_CloseShooting_Btn_Obj.Get();
            if (regrips >= kScopeRegrips || !Shown(close)) {
                lookedAt[targetId] = Time::time();
                return SetAim(Aim::Abort, "fine: the finger would leave its room");
            }
            ++regrips;
            const Vec2 c = CentreOf(*close);
            Queue(Step::Move, c, 1);
            Queue(Step::Up, c, 1);
            Queue(Step::Down, Scaled(kScopeGrip), 1);
            SetAim(Aim::Zoom);
            lastFov = Camera::main()->fieldOfView;
            steadyFov = 0;
            return;
        }
        Inject(Step::Move, to);
    }
};

Player::Player(const Settings& settings, Renderer* renderer) : s_(std::make_unique<State>()) {
    s_->settings = settings;
    s_->renderer = renderer;
    s_->rng.seed(settings.seed);
    if (!settings.shotsDir.empty() && renderer) {
        std::error_code ec;
        std::filesystem::create_directories(settings.shotsDir, ec);
    }
}

Player::~Player() = default;

void Player::BeforeFrame(int64_t) {
    State& s = *s_;
    const bool looking = s.NotePanels();
    if (s.wait > 0) {
        --s.wait;
        return;
    }
    if (!s.steps.empty()) {
        const Step step = s.steps.front();
        s.steps.pop_front();
        s.Inject(step.kind, step.at);
        s.wait = step.after > 0 ? step.after - 1 : 0;
        return;
    }
    if (Finished() || (looking && !s.down)) return;
    s.Think();
}

void Player::AfterFrame(int64_t) {
    State& s = *s_;
    if (s.pictureDue.empty() || !s.renderer) return;
    if (s.renderer->SaveScreenshotPng(s.pictureDue))
        Log::Info("autoplay picture ", s.pictureDue);
    else
        s.picturesOk = false;
    s.pictureDue.clear();
}

bool Player::Finished() const {
    return s_->settings.levels > 0 && s_->totals.levels >= s_->settings.levels;
}

const Totals& Player::totals() const {
    return s_->totals;
}

bool Player::picturesSaved() const {
    return s_->picturesOk;
}

std::string Player::Summary() const {
    const Totals& t = s_->totals;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f %%", t.levels ? 100.0 * t.won / t.levels : 0.0);
    return "autoplay: " + Plural(t.levels, "level", "levels") + ", " + std::to_string(t.won) +
           " won, " + std::to_string(t.lost) + " lost, win rate " + rate + ", " +
           Plural(t.shotsAtNonTargets, "shot", "shots") + " at non-targets";
}

}  // namespace app::autoplay
