#pragma once
// The render module: window and frame (Renderer), meshes and their builders, materials,
// textures, render textures, cameras, the directional light and fog, user-interface draw lists.
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_loader.h"
#include "engine/render/ui_draw.h"
