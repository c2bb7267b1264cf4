/*
 * Collects the position objects of a city from two containers and makes its navigation mesh the
 * current one for as long as it is enabled.
 */
#include "game/world/fp_city.h"

namespace game {
using namespace engine;

void FP_City::Init() {
    m_Player_Pos_List.clear();
    m_Enemy_Pos_List.clear();
    if (Transform* players = m_Player_Pos_Tra.Get())
        for (Transform* child : players->children()) m_Player_Pos_List.push_back(child->gameObject());
    if (Transform* spawns = m_Enemy_Pos_Tra.Get())
        for (Transform* child : spawns->children()) m_Enemy_Pos_List.push_back(child->gameObject());
}

void FP_City::OnEnable() {
    if (navMesh) NavMesh::SetCurrent(navMesh);
}

void FP_City::OnDisable() {
    // Clears the mesh only if it is still this city's, so a city enabled earlier in a switch keeps
    // its own.
    if (navMesh && NavMesh::Current() == navMesh) NavMesh::SetCurrent(nullptr);
}

}  // namespace game
