#include "game/world/fp_game.h"

#include <utility>

#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/slash_list.h"
#include "game/world/world_random.h"

namespace game {
using namespace engine;

void FP_Game::Awake() {
    instance = this;
}

void FP_Game::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const ClueDictionary& FP_Game::ClueDic() {
    if (UI_Config::Instance) return UI_Config::Instance->clueDic;
    // Without the start-up component (tools, tests, benchmarks) the dictionary is built from the
    // loaded tables, once per installed clue table. The table it was built from is held, so that
    // its records stay alive and a new table can never take its address.
    static std::shared_ptr<const ClueConfig> builtFrom;
    static ClueDictionary built;
    const std::shared_ptr<const ClueConfig>& current = ContentTables::clueConfig;
    if (current != builtFrom) {
        built = ContentTables::BuildClueDic();
        builtFrom = current;
    }
    return built;
}

void FP_Game::SetTargetID(int argument) {
    Assign(&argument);
}

void FP_Game::SetTargetID() {
    Assign(nullptr);
}

void FP_Game::Assign(const int* argument) {
    levelType = 0;
    const LevelData* record =
        UI_Config::GetLevelData(UserData::GetRecentMode(), UserData::GetRecentLevel());
    if (record) levelType = record->levelType;
    if (levelType == 1)
        targetID = record->targetID;
    else if (argument)
        targetID = *argument;

    const TargetData* target = UI_Config::GetTargetData(targetID);
    if (!target) Log::Warning("FP_Game: no target record with id ", targetID, "; no target groups");
    enemyNums = target ? SplitSlash(target->enemyNums) : std::vector<std::string>{};
    clueID_List.clear();
    clueDic.clear();

    if (levelType == 1)
        AssignContentDefined(*record);
    else
        AssignGenerated();

    UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None);
}

void FP_Game::AssignContentDefined(const LevelData& record) {
    const int groups = int(enemyNums.size());
    curEnemyPosIDs = SplitSlash(record.enemyPosIDs);
    for (const std::string& piece : SplitSlash(record.clueIDs)) {
        // A piece that is no number stands for no clue (id 0 changes nothing when applied), so
        // the blocks of the later groups stay where the content put them.
        std::optional<int> id = ParseDecimal(piece);
        if (!id) Log::Warning("FP_Game: level clue id \"", piece, "\" is not a number");
        clueID_List.push_back(id.value_or(0));
    }
    if (int(clueID_List.size()) < 4 * groups) {
        Log::Warning("FP_Game: level ", record.mode, "/", record.level, " lists ",
                     clueID_List.size(), " clue ids for ", groups, " groups; the rest are empty");
        clueID_List.resize(size_t(4 * groups), 0);
    }
    for (int g = 0; g < groups; ++g) {
        const int c = WorldRandom::Range(2, 4);
        auto first = clueID_List.begin() + 4 * g;
        clueDic[g] = std::vector<int>(first, first + c);
    }
}

void FP_Game::AssignGenerated() {
    const int groups = int(enemyNums.size());
    const ClueDictionary& dic = ClueDic();
    for (int g = 0; g < groups; ++g) {
        for (int t = 0; t < 4; ++t) {
            auto it = dic.find(t);
            if (it == dic.end() || it->second.empty()) {
                // A clue type the content lacks: the feature stays empty (and nothing is drawn).
                Log::Warning("FP_Game: the content has no clue of type ", t);
                clueID_List.push_back(0);
                continue;
            }
            const std::vector<const ClueData*>& list = it->second;
            clueID_List.push_back(list[size_t(WorldRandom::Range(0, int(list.size())))]->id);
        }
    }
    for (int g = 0; g < groups; ++g) {
        // A partial Fisher-Yates draw inside the group's block: c different positions, each
        // drawn clue moved to the end of the part still undrawn.
        const int c = WorldRandom::Range(2, 4);
        int a = 3;
        std::vector<int> subset;
        for (int n = 0; n < c; ++n) {
            const int j = WorldRandom::Range(0, a + 1);
            const size_t p = size_t(4 * g + j);
            const size_t q = size_t(4 * g + a);
            subset.push_back(clueID_List[p]);
            std::swap(clueID_List[p], clueID_List[q]);
            --a;
        }
        clueDic[g] = std::move(subset);
    }
}

std::vector<const ClueData*> FP_Game::RevealedClues() const {
    std::vector<const ClueData*> out;
    for (const auto& [group, ids] : clueDic)
        for (int id : ids)
            if (const ClueData* clue = UI_Config::GetClueData(id)) out.push_back(clue);
    return out;
}

std::vector<const ClueData*> FP_Game::GroupClues(int group) const {
    std::vector<const ClueData*> out;
    for (int k = 0; k < 4; ++k) {
        const size_t i = size_t(4 * group + k);
        out.push_back(group >= 0 && i < clueID_List.size() ? UI_Config::GetClueData(clueID_List[i])
                                                          : nullptr);
    }
    return out;
}

}  // namespace game
