// UI_Loading's layout: a full-screen background, the title in the upper third, a tip above the
// progress bar near the bottom.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_loading.h"

namespace game::scene {
using namespace engine;

// Lays out the loading screen and gives a UI_Loading component the panel, the bar and the tip text
// to drive. The title group is anchored at 62 % of the height and the tip and bar at the bottom
// edge, so on taller screens the space between the groups grows while each group keeps its
// spacing.
GameObject* BuildLoadingPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Loading", root);
    Transform* p = panel->transform();

    ui::CreateStretchedImage("Background", p, Vec4{1, 1, 1, 1}, Art(art::kBackgroundLoading));
    Image* emblem =
        ui::CreateImage("Emblem", p, {384, 384}, Vec4{1, 1, 1, 1}, Art(art::kTitleEmblem));
    // Centred 300 above the shared anchor line, the emblem's lower edge is at 108, which clears
    // the title's upper edge at 80.
    ui::SetRect(emblem->gameObject()->rectTransform(), {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 300},
                {384, 384});

    Text* title = ui::CreateText("Title", p, "SKETCH SHOT", {960, 160}, 120, ui::colours::kNavy);
    title->fontStyle = FontStyle::Bold;
    ui::SetRect(title->gameObject()->rectTransform(), {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0},
                {960, 160});
    Text* loading = CreateLabel("txt_loading_title", p, {960, 80}, kBodySize, ui::colours::kNavy);
    ui::SetRect(loading->gameObject()->rectTransform(), {0.5f, 0.62f}, {0.5f, 0.62f}, {0, -130},
                {960, 80});

    Text* tip = ui::CreateText("LoadingInfo", p, "", {900, 180}, kBodySize, ui::colours::kNavy);
    ui::SetRect(tip->gameObject()->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 420}, {900, 180});
    Slider* bar = ui::CreateSlider("Loading_Slider", p, {860, 56}, Vec4{1, 1, 1, 1});
    // The slider's parts are found by child name, so renaming them in CreateSlider would silently
    // leave the track and fill without their art.
    if (auto* track = bar->transform()->Find("Background")) {
        track->gameObject()->GetComponent<Image>()->sprite = Art(art::kBarTrack);
        // Sliced drawing keeps the rounded ends in shape while the middle stretches to the bar's
        // length.
        track->gameObject()->GetComponent<Image>()->type = ImageType::Sliced;
        track->gameObject()->GetComponent<Image>()->color = Vec4{1, 1, 1, 1};
    }
    if (auto* fill = bar->transform()->Find("Fill Area/Fill")) {
        fill->gameObject()->GetComponent<Image>()->sprite = Art(art::kBarFill);
        fill->gameObject()->GetComponent<Image>()->type = ImageType::Sliced;
    }
    ui::SetRect(bar->gameObject()->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 280}, {860, 56});
    // The bar only displays progress: the player must not drag it, and for the same reason its
    // handle is hidden below.
    bar->SetInteractable(false);
    if (Transform* handle = bar->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);

    auto* loadingPanel = panel->AddComponent<UI_Loading>();
    loadingPanel->m_Panel_Obj = panel;
    loadingPanel->m_Loading_Slider = bar;
    loadingPanel->m_LoadingInfo_Text = tip;
    loadingPanel->infoSum = 10;
    return panel;
}

}  // namespace game::scene
