// UI_Config's language texts: the per-language interface and clue tables, and the language choice.
#include "engine/core/core.h"
#include "engine/device/device.h"
#include "game/tables/game_tools.h"
#include "game/tables/static_data.h"
#include "game/content/text_node.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"

namespace game {

std::vector<std::pair<std::string, std::string>> UI_Config::ParseLanguageText(
    const std::string& text, const std::string& file) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // A text file's last line ends with a line feed: the empty piece after it is no line.
        if (end == std::string::npos && start == text.size()) break;
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw ContentError(
                ContentErrorId::BadLine, file, "line " + std::to_string(number), "",
                line.empty() || line == "\r"
                    ? "empty line; every line must be key=value"
                    : "no \"=\" in \"" + line.substr(0, 40) + "\"; every line must be key=value");
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
        ++number;
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> UI_Config::ReadLanguageFile(
    const std::string& path) {
    return ParseLanguageText(GameTools::readTxt(path), ResourceFileName(path, ".txt"));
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
        engine::Log::Error(e.Line(), "; the language \"", lang, "\" is not used");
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
