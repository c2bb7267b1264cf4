/*
 * Answers each question from the engine's live interface at the moment of the call and keeps
 * nothing between calls. TappableButtons walks the active canvases and tests each button with a
 * ray cast at its centre; WithWords and WithPicture then pick from that list, and the pointer they
 * return points into it, so the list must outlive it. While a full-screen advert is up the list is
 * empty, and AdvertCloseButton gives the place to tap instead.
 */
#include "app/autoplay/screen.h"

#include <charconv>

#include "engine/ads/ads.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/content/ui_config.h"

namespace app::autoplay {
using namespace engine;

namespace {

// The climb starts at `inner` itself, so an object counts as within itself.
bool Within(const GameObject& inner, const GameObject& outer) {
    for (const Transform* t = inner.transform(); t; t = t->parent())
        if (t == outer.transform()) return true;
    return false;
}

bool UnderBanner(Vec2 p) {
    for (AdPosition where : {AdPosition::Top, AdPosition::Bottom}) {
        Rect r;
        if (MobileAds::BannerRect(where, r) && r.Contains(p)) return true;
    }
    return false;
}

// The pictures are kept as bare pointers that own nothing, good only while the interface holds
// those sprites.
void Collect(const GameObject& g, SeenButton& out) {
    for (Text* t : g.GetComponentsInChildren<Text>())
        if (t->enabled() && !t->text.empty()) out.words.push_back(t->text);
    for (Image* i : g.GetComponentsInChildren<Image>())
        if (i->enabled() && i->sprite) out.pictures.push_back(i->sprite.get());
}

}  // namespace

std::vector<SeenButton> TappableButtons() {
    std::vector<SeenButton> out;
    if (AdvertShowing()) return out;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (Button* b : canvas->gameObject()->GetComponentsInChildren<Button>()) {
            if (!b->enabled() || !b->IsInteractable()) continue;
            GameObject& g = *b->gameObject();
            if (!g.activeInHierarchy() || !g.rectTransform()) continue;
            const Vec2 c = CentreOf(g);
            if (UnderBanner(c)) continue;
            const std::vector<RaycastResult> hits = EventSystem::RaycastAll(c);
            // The front hit is often a label or icon inside the button, so a descendant counts as
            // well as the button itself.
            if (hits.empty() || !hits.front().gameObject || !Within(*hits.front().gameObject, g))
                continue;
            SeenButton seen{&g, c, {}, {}};
            Collect(g, seen);
            out.push_back(std::move(seen));
        }
    }
    return out;
}

const SeenButton* WithWords(const std::vector<SeenButton>& buttons, const std::string& words) {
    for (const SeenButton& b : buttons)
        for (const std::string& w : b.words)
            if (w == words) return &b;
    return nullptr;
}

// Sprites are compared by address, so a match needs the button to hold the very object that Load
// returns for `path`.
const SeenButton* WithPicture(const std::vector<SeenButton>& buttons, const char* path) {
    const std::shared_ptr<Sprite> wanted = Resources::Load<Sprite>(path);
    if (!wanted) return nullptr;
    for (const SeenButton& b : buttons)
        for (const Sprite* p : b.pictures)
            if (p == wanted.get()) return &b;
    return nullptr;
}

// Without a configuration this gives "", which WithWords can't find on a button, as Collect drops
// empty texts.
std::string Words(const std::string& key) {
    return game::UI_Config::Instance ? game::UI_Config::Instance->GetTxt(key) : std::string();
}

Vec2 CentreOf(const GameObject& object) {
    return object.rectTransform() ? object.rectTransform()->worldRect().center()
                                  : Vec2(object.transform()->position());
}

bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

std::string Read(const Text* text) {
    return text && text->enabled() && Shown(text->gameObject()) ? text->text : std::string();
}

// "2/3" returns 2 and puts 3 in `second`; "+300" returns 300, but nothing if `second` is asked
// for, as there is no "/". No digits, or a number too big for int, also gives nothing, and a
// failed parse leaves `*second` untouched.
std::optional<int> NumberIn(const std::string& text, int* second) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p < '0' || *p > '9')) ++p;
    int first = 0;
    auto [q, ec] = std::from_chars(p, end, first);
    if (ec != std::errc()) return std::nullopt;
    if (second) {
        while (q < end && *q != '/') ++q;
        if (q == end) return std::nullopt;
        ++q;
        auto [r, ec2] = std::from_chars(q, end, *second);
        if (ec2 != std::errc()) return std::nullopt;
    }
    return first;
}

bool AdvertShowing() {
    return MobileAds::IsShowingFullScreen();
}

std::optional<Vec2> AdvertCloseButton() {
    Rect close;
    if (!MobileAds::IsShowingFullScreen() || !MobileAds::CloseButtonRect(close)) return std::nullopt;
    // The close button is drawn with white ink once it can be pressed (grey while a rewarded
    // advert still plays): look for the ink among the plain shapes inside its square.
    const UiDrawList& drawn = MobileAds::Overlay();
    for (const UiDrawCommand& c : drawn.commands) {
        // Textured commands are skipped, since their vertices can be white without being the
        // button's ink.
        if (c.texture) continue;
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount && i < drawn.indices.size();
             ++i) {
            const UiVertex& v = drawn.vertices[drawn.indices[i]];
            if (v.rgba == 0xFFFFFFFFu && close.Contains(v.position)) return close.center();
        }
    }
    return std::nullopt;
}

}  // namespace app::autoplay
