#pragma once
// Resources: packaged files by path without extension, and typed assets registered by path.
//
//   Resources::LoadText("Config/LevelConfig")  → assets/Config/LevelConfig.json
//   Resources::LoadText("Language/English")    → assets/Language/English.txt
//   Resources::Load<Sprite>("UI/coin")          → registered, or made by the Sprite loader
//
// A missing resource is an empty result that the caller tests. A path that would leave the assets
// folder (a ".." part, an absolute path, a link pointing outward) is refused with a log line.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct ResourcesConfig {
    /// The assets folder. = "assets"
    std::filesystem::path assetsDir = "assets";
};

class Resources {
public:
    static void Setup(const ResourcesConfig& config);
    static void Shutdown();
    static const std::filesystem::path& AssetsDir();

    /// True for a relative path of plain names: no "..", no "." parts, no leading "/", no "\\" or
    /// NUL.
    static bool IsSafePath(std::string_view resourcePath);
    /// The file of `resourcePath` with the first extension that exists (".json", ".txt" … as
    /// given), checked to lie inside the assets folder once links are followed.
    static std::optional<std::filesystem::path> ResolveFile(
        std::string_view resourcePath, const std::vector<std::string>& extensions);
    /// A text resource (.json, then .txt, then the path as written); nullopt when absent or
    /// refused.
    static std::optional<std::string> LoadText(std::string_view resourcePath);
    /// Raw bytes of a file resource with one of the extensions; nullopt when absent or refused.
    static std::optional<std::string> LoadBytes(std::string_view resourcePath,
                                                const std::vector<std::string>& extensions);

    /// Registers an asset of type T under a path (replacing any earlier one).
    template <typename T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        Assets()[{std::type_index(typeid(T)), path}] = std::shared_ptr<void>(std::move(asset));
    }
    /// Sets how a T missing from the registry is made from its path (for example from a file).
    template <typename T>
    static void SetLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        Loaders()[std::type_index(typeid(T))] =
            [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); };
    }
    /// The asset of type T at `path`: registered, or made by the loader once and kept; null when
    /// neither has it (or the path is refused).
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
    }
    /// Drops every registered and loaded asset of every type.
    static void ClearAssets();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Assets();
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>&
    Loaders();
    static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path);
};

}  // namespace engine
