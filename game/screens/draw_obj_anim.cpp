/*
 * Restarts a half-second slide, first dropping any tween still moving the same transform.
 */
#include "game/screens/draw_obj_anim.h"

#include "engine/tween/tween.h"

namespace game {
using namespace engine;

void DrawObjAnim::Init() {
    Tween::KillTweensOf(transform());
    transform()->SetLocalPosition(startPos);
    Tween::MoveLocal(transform(), endPos, 0.5f);
}

}  // namespace game
