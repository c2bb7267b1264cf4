/*
 * Enabled lights stand in one shared list in the order they were enabled, and main() takes the
 * front, so disabling that light hands over to the next and enabling it again puts it last.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::~Light() {
    std::erase(Lights(), this);
}

void Light::OnEnable() {
    // A repeated enable keeps the light's place and adds no second entry.
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end())
        Lights().push_back(this);
}
void Light::OnDisable() {
    std::erase(Lights(), this);
}

Vec3 Light::direction() const {
    return transform()->forward();
}

Light* Light::main() {
    return Lights().empty() ? nullptr : Lights().front();
}

void RenderSettings::Reset() {
    ambientLight = Vec4(0.42f, 0.45f, 0.52f, 1);
    fog = false;
    fogColor = Vec4(0.58f, 0.76f, 0.92f, 1);
    fogStartDistance = 40;
    fogEndDistance = 160;
}

}  // namespace engine
