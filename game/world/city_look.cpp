/*
 * Copies the stored look into the global render settings, the main light and the main camera. It
 * runs on each enable, so fields changed later need another Apply.
 */
#include "game/world/city_look.h"

#include "engine/render/render.h"

namespace game {
using namespace engine;

void CityLook::Apply() const {
    RenderSettings::fog = true;
    RenderSettings::fogColor = fog;
    RenderSettings::fogStartDistance = fogStart;
    RenderSettings::fogEndDistance = fogEnd;
    RenderSettings::ambientLight = ambient;
    // Without a main light, fog, ambient and sky are still set.
    if (Light* light = Light::main()) {
        light->color = sun;
        light->intensity = sunIntensity;
        light->transform()->SetEulerAngles(sunEuler);
    }
    for (Camera* camera : Camera::allCameras())
        if (camera->gameObject()->CompareTag("MainCamera")) camera->backgroundColor = sky;
}

}  // namespace game
