/*
 * Builds the icon's flight as a tween sequence: scatter, pause, flight to the target, removal.
 * Init only sets it up; the tweens then carry it without an Update.
 */
#include "game/world/add_award_anim.h"

#include "engine/tween/tween.h"

namespace game {
using namespace engine;

void AddAward_Anim::Init(Vec3 startPos, Vec3 endPos, Transform* parentTra) {
    const float dx = float(Random::Range(-offset, offset));
    const float dy = float(Random::Range(-offset, offset));
    Transform* t = transform();
    t->SetParent(parentTra, false);
    t->SetPosition(startPos);
    t->SetLocalScale(Vec3(0));
    Ref<GameObject> self = gameObject();
    TweenSequence::Create()
        .Append(Tween::MoveLocalBy(t, {dx, dy, 0}, 0.2f).SetEase(Ease::InOutQuad))
        .AppendInterval(0.2f)
        .Append(Tween::Move(t, endPos, 0.5f).SetEase(Ease::InOutQuad))
        .AppendCallback([self] {
            // The Ref is asked again here, so an icon that went earlier is skipped.
            if (GameObject* g = self.Get()) Destroy(g);
        });
    // Runs beside the sequence, growing the icon during the scatter.
    Tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::InQuad);
}

}  // namespace game
