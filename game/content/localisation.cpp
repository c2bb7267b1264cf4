// UI_Config's language texts: the per-language interface and clue tables, and the language choice.
#include "engine/core/core.h"
#include "engine/device/device.h"
#include "game/tables/game_tools.h"
#include "game/tables/language_text.h"
#include "game/tables/static_data.h"
#include "game/content/text_node.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"

namespace game {

std::vector<std::pair<std::string, std::string>> UI_Config::ParseLanguageText(
    const std::string& text, const std::string& file) {
    return game::ParseLanguageText(text, file);
}

std::vector<std::pair<std::string, std::string>> UI_Config::ReadLanguageFile(
    const std::string& path) {
    return game::ReadLanguageFile(path);
}

void UI_Config::Merge(std::map<std::string, std::string>& table,
                      const std::vector<std::pair<std::string, std::string>>& lines) {
    // Not emptied first: a key the new language lacks keeps the text of the one before.
    for (const auto& [key, value] : lines) table[key] = value;
}

bool UI_Config::LoadLang() {
    try {
        Merge(langtxt, ReadLanguageFile("Language/" + UserData::GetLang()));
        return true;
    } catch (const ContentError& e) {
        engine::Log::Error(e.Line());
        return false;
    }
}

bool UI_Config::LoadClueLang() {
    try {
        Merge(cluetxt, ReadLanguageFile("Clue_Language/" + UserData::GetLang()));
        return true;
    } catch (const ContentError& e) {
        engine::Log::Error(e.Line());
        return false;
    }
}

bool UI_Config::SetLang(const std::string& lang) {
    // Check both files first, so a broken or unknown language (say one a later version removed,
    // still named in the profile) changes nothing and the default language takes its place.
    std::vector<std::pair<std::string, std::string>> ui, clue;
    try {
        ui = ReadLanguageFile("Language/" + lang);
        clue = ReadLanguageFile("Clue_Language/" + lang);
    } catch (const ContentError& e) {
        engine::Log::Error(e.Line(), "; the language ", engine::Excerpt(lang), " is not used");
        if (lang != StaticData::defaultLang) SetLang(StaticData::defaultLang);
        return false;
    }
    UserData::SetLang(lang);
    Merge(langtxt, ui);
    Merge(cluetxt, clue);
    UpdateTextNodes();
    return true;
}

void UI_Config::UpdateTextNodes() {
    for (const auto& node : textnodes)
        if (TextNode* n = node.Get()) n->UpdateText();
}

std::string UI_Config::GetTxt(const std::string& key) const {
    auto it = langtxt.find(key);
    return it == langtxt.end() ? std::string() : it->second;
}

std::string UI_Config::GetTxt_Clue(const std::string& key) const {
    auto it = cluetxt.find(key);
    return it == cluetxt.end() ? std::string() : it->second;
}

void UI_Config::SetLangFromSystem() {
    const LanguageData* row = GetLanguageData(engine::Device::systemLanguage());
    SetLang(row ? row->lang : StaticData::defaultLang);
}

}  // namespace game
