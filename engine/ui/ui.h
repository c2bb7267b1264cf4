#pragma once
// The user-interface module: canvases scaled from the 1080 × 1920 reference, graphics (Image,
// RawImage, Text), controls (Button, Slider, Dropdown, ScrollRect), CanvasGroup and RectMask,
// and the event system. Include this one header.
//
//   engine::ui::Setup({});                       // fonts, sprite loader, built-in sprites
//   Canvas* canvas = ui::CreateCanvas("Canvas");
//   Button* b = ui::CreateButton("Play", canvas->transform(), "Play");
//   b->onClick.AddListener([] { ... });
//   GameObject::Create("EventSystem")->AddComponent<EventSystem>();
//   Canvas::SetScreenSize(w, h);                 // the app, at start and on resize
//   Canvas::BuildAllDrawLists(list);             // each frame, before the renderer draws it
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

struct UiConfig {
    FontConfig fonts;
    /// Register "Engine/UI/..." code-drawn sprites. = true
    bool builtinSprites = true;
};

/// Sets up fonts, installs the Sprite loader (assets/<path>.png) and registers the built-in
/// sprites. Safe to call again (it replaces the fonts).
void Setup(const UiConfig& config = {});
/// Closes the fonts and detaches from the renderer. Sprites stay registered until
/// Resources::ClearAssets.
void Shutdown();

/// Draws every canvas over the 3D scene: registers a renderer overlay (order kOverlayUi) that
/// takes the drawable size and rebuilds the interface's draw list right before each frame is
/// drawn. Setup calls it; calling it again does nothing.
void AttachToRenderer();
void DetachFromRenderer();
/// The list the overlay drew last (tests and tools read it).
const UiDrawList& LastDrawList();
/// Gives every canvas the live renderer's drawable size (nothing without a renderer).
void SyncScreenSize();

}  // namespace engine::ui
