/*
 * Turns the catalogue's JSON text into a PartCatalog, or into nothing plus a reason. Loading
 * fetches the text resource and hands it to the parser, which checks the root, the name lists, the
 * colours and the hand items in turn and stops at the first failure. Entries keep their order from
 * the text, because a hand item refers to its colour by index.
 */
#include "game/scene/templates/part_catalog.h"

#include <nlohmann/json.hpp>

#include "engine/res/res.h"

namespace game::scene {

std::optional<PartCatalog> ParsePartCatalog(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PartCatalog> {
        if (error) *error = "Config/PartCatalog: " + why;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an error.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    PartCatalog c;
    auto names = [&](const char* list, std::vector<std::string>& out) {
        if (!root.contains(list) || !root[list].is_array()) return false;
        // An entry without a name is kept as "", so the entries after it keep their indices.
        for (const auto& e : root[list]) out.push_back(e.value("name", std::string()));
        return true;
    };
    for (auto [list, out] : {std::pair{"garmentTextures", &c.garmentTextures},
                             {"faceTextures", &c.faceTextures},
                             {"hairTextures", &c.hairTextures},
                             {"bodyMeshes", &c.bodyMeshes},
                             {"legsMeshes", &c.legsMeshes},
                             {"faceMeshes", &c.faceMeshes},
                             {"hairMeshes", &c.hairMeshes}})
        if (!names(list, *out)) return fail(std::string(list) + " is missing");
    if (!root.contains("colors") || !root["colors"].is_array()) return fail("colors is missing");
    for (const auto& e : root["colors"]) {
        PartCatalog::Colour colour;
        colour.name = e.value("name", std::string());
        const std::string hex = e.value("hex", std::string());
        if (hex.size() != 7 || hex[0] != '#') return fail("colour \"" + hex + "\" is no #RRGGBB");
        // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0, with alpha 1.
        const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
        colour.rgba = {float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255,
                       float(v & 255) / 255, 1};
        c.colors.push_back(colour);
    }
    if (!root.contains("handItems") || !root["handItems"].is_array())
        return fail("handItems is missing");
    // A missing template path becomes "", the empty hand. The colour index is not checked here;
    // RegisterHandItemTemplates does that.
    for (const auto& e : root["handItems"])
        c.handItems.push_back({e.value("name", std::string()), e.value("template", std::string()),
                               e.value("color", 0)});
    return c;
}

std::optional<PartCatalog> LoadPartCatalog(std::string* error) {
    std::optional<std::string> text = engine::Resources::LoadText("Config/PartCatalog");
    if (!text) {
        if (error) *error = "Config/PartCatalog: missing";
        return std::nullopt;
    }
    return ParsePartCatalog(*text, error);
}

}  // namespace game::scene
