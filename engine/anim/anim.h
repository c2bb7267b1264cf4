#pragma once
// The animation module: the humanoid rig, the Animator and its procedural clips, the rag doll.
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/rag_doll.h"
