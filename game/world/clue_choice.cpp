/*
 * Picks the four clue records, one for each type from 0 to 3, that a person of the crowd will
 * wear. Both choosers go through DrawOutside, which redraws from a type's list until the record is
 * not a revealed one; the look-alike chooser first sets one revealed record aside and keeps it in
 * its own type's slot. The last function works on ids instead of records and checks that the
 * dictionary is rich enough for such draws.
 */
#include "game/world/clue_choice.h"

#include <algorithm>

#include "engine/core/core.h"
#include "game/world/world_random.h"

namespace game {
namespace {

// Compares addresses, so two records with the same id still count as different here.
bool Contains(const std::vector<const ClueData*>& list, const ClueData* clue) {
    return std::find(list.begin(), list.end(), clue) != list.end();
}

const ClueData* DrawOutside(const std::vector<const ClueData*>& revealed,
                            const ClueDictionary& dic, int type) {
    auto it = dic.find(type);
    if (it == dic.end()) return nullptr;
    const std::vector<const ClueData*>& list = it->second;
    // The redraw only ends when the list holds a record outside the revealed ones; content
    // that leaves none gets an empty feature instead of a draw for ever.
    if (std::all_of(list.begin(), list.end(), [&](auto* c) { return Contains(revealed, c); })) {
        engine::Log::Warning("clue type ", type, " has no clue outside the revealed ones");
        return nullptr;
    }
    while (true) {
        // The index relies on Range leaving out its upper bound.
        const ClueData* clue = list[size_t(WorldRandom::Range(0, int(list.size())))];
        if (!Contains(revealed, clue)) return clue;
    }
}

}  // namespace

std::vector<const ClueData*> ChooseLookAlikeClues(const std::vector<const ClueData*>& revealed,
                                                  const ClueDictionary& dic) {
    const ClueData* s =
        revealed.empty() ? nullptr : revealed[size_t(WorldRandom::Range(0, int(revealed.size())))];
    std::vector<const ClueData*> out;
    // With s of type 2, slot 2 gets s and slots 0, 1 and 3 are drawn.
    for (int t = 0; t < 4; ++t)
        out.push_back(s && s->type == t ? s : DrawOutside(revealed, dic, t));
    return out;
}

std::vector<const ClueData*> ChooseBystanderClues(const std::vector<const ClueData*>& revealed,
                                                  const ClueDictionary& dic) {
    std::vector<const ClueData*> out;
    for (int t = 0; t < 4; ++t) out.push_back(DrawOutside(revealed, dic, t));
    return out;
}

bool EveryTypeOutnumbersGroups(const ClueDictionary& dic, int maxGroups) {
    for (int t = 0; t < 4; ++t) {
        auto it = dic.find(t);
        // Repeated ids count once and a missing type counts as zero; with maxGroups 3, a type
        // needs four distinct ids to pass.
        std::vector<int> ids;
        if (it != dic.end())
            for (const ClueData* c : it->second)
                if (std::find(ids.begin(), ids.end(), c->id) == ids.end()) ids.push_back(c->id);
        if (int(ids.size()) <= maxGroups) return false;
    }
    return true;
}

}  // namespace game
