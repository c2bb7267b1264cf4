#include "game/scene/draw_set.h"

#include "engine/paint/paint.h"
#include "engine/render/render.h"
#include "game/art/world/mannequin.h"
#include "game/art/world/sketch_paper.h"
#include "game/screens/draw_obj_anim.h"

namespace game::scene {
using namespace engine;

namespace {

// Each camera frames its mannequin from 7.9 m with a 30° field of view: the figure stands a
// little above the screen's middle, between the clue dialog and the flow button over the
// palette, and slides in from the right.
constexpr float kFieldOfView = 30;
const Vec3 kMannequinAt{0, -0.73f, 7.9f};
const Vec3 kMannequinFrom{3, -0.73f, 7.9f};
/// The blank figure: a light clay, so that white paint shows on it as well as black.
const Vec4 kClay{0.70f, 0.68f, 0.64f, 1};
/// Behind the mannequin in the target strip's pictures.
const Vec4 kStripBackground{0.86f, 0.90f, 0.95f, 1};

}  // namespace

DrawSet BuildDrawSet() {
    DrawSet set;
    set.root = GameObject::Create("DrawSet", nullptr, false);
    set.root->transform()->SetPosition({0, -2000, 0});
    std::shared_ptr<Mesh> mesh = art::BuildMannequinMesh();
    for (int i = 0; i < 3; ++i) {
        GameObject* camObj = GameObject::Create("MannequinCamera_" + std::to_string(i),
                                                set.root->transform(), false);
        camObj->transform()->SetLocalPosition({float(i) * 20, 0, 0});
        auto* cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = kFieldOfView;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 20;
        cam->clearFlags = CameraClearFlags::Depth;
        cam->backgroundColor = kStripBackground;
        cam->cullingMask = 1u << (kMannequinLayer + i);
        cam->depth = 1;

        GameObject* figure = GameObject::Create("Mannequin", camObj->transform());
        figure->SetLayer(kMannequinLayer + i);
        figure->transform()->SetLocalPosition(kMannequinAt);
        auto material = std::make_shared<Material>(Vec4(1), ShaderKind::Lit);
        material->name = "Mannequin";
        material->fog = false;
        figure->AddComponent<MeshRenderer>(mesh, material);
        auto* paint = figure->AddComponent<PaintableTexture>();
        paint->width = paint->height = 512;
        paint->blankColor = kClay;
        auto* slide = figure->AddComponent<game::DrawObjAnim>();
        slide->startPos = kMannequinFrom;
        slide->endPos = kMannequinAt;

        set.cameras[size_t(i)] = camObj;
        set.textures[size_t(i)] =
            std::make_shared<RenderTexture>(kMannequinTextureWidth, kMannequinTextureHeight);
    }
    set.root->SetActive(true);  // the cameras stay hidden until the drawing screen shows them
    return set;
}

GameObject* BuildDrawBackdrop(Transform* mainCamera) {
    GameObject* page = GameObject::Create("DrawBackdrop", mainCamera, false);
    page->transform()->SetAsFirstSibling();
    page->transform()->SetLocalPosition({0, 0, 12});
    page->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto material = std::make_shared<Material>(Vec4(1), ShaderKind::Unlit);
    material->name = "SketchPaper";
    material->mainTexture = art::BuildSketchPaperTexture();
    material->mainTextureScale = {6, 6};
    material->fog = false;
    material->cullBackFaces = false;
    page->AddComponent<MeshRenderer>(meshes::Plane(60, 60), material);
    return page;
}

}  // namespace game::scene
