#pragma once
// The PNG loader for Resources::Load<Texture>: "UI/coin" reads assets/UI/coin.png.
namespace engine {

/// Installs the loader (Renderer::Create does it; headless tools may call it themselves).
void RegisterTextureLoader();

}  // namespace engine
