// UI_Config's gift slots and reward rules.
#include <algorithm>
#include <climits>

#include "engine/core/core.h"
#include "engine/device/device.h"
#include "game/tables/award_type.h"
#include "game/tables/game_tools.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"

namespace game {
namespace {

// Draws the id of a locked row by weight: running sums in table order, a uniform draw below the
// total, and the first row whose running sum exceeds it. -1 when no locked row has weight.
template <typename Row, typename IsLocked>
int PickLocked(const std::vector<Row>* rows, IsLocked isLocked) {
    if (!rows) return -1;
    WeightMap map;
    int sum = 0;
    for (size_t i = 0; i < rows->size(); ++i) {
        const Row& row = (*rows)[i];
        if (!isLocked(row.id)) continue;
        sum = int(std::min<long long>((long long)sum + row.odds, INT_MAX));
        map.emplace_back(int(i), sum);
    }
    int r = sum > 0 ? engine::Random::Range(0, sum) : 0;
    int chosen = ContentTables::GetDicKey(r, map);
    return chosen < 0 ? -1 : (*rows)[size_t(chosen)].id;
}

}  // namespace

int UI_Config::GetRandom_WeaponID() {
    return PickLocked(weaponConfig ? &weaponConfig->weapons : nullptr,
                      [](int id) { return UserData::GetUnlockWeapon(id) == 0; });
}

int UI_Config::GetRandom_ScopeID() {
    return PickLocked(scopeConfig ? &scopeConfig->scopes : nullptr,
                      [](int id) { return UserData::GetUnlockScope(id) == 0; });
}

int UI_Config::GetRandom_PendantID() {
    return PickLocked(pendantConfig ? &pendantConfig->pendants : nullptr,
                      [](int id) { return UserData::GetUnlockPendant(id) == 0; });
}

void UI_Config::OnRefreshGift() {
    if (!giftConfig || giftConfig->gifts.empty()) {
        engine::Log::Error(
            "UI_Config: no prize set to fill the gift slots from; the slots stay as they are");
        return;
    }
    const auto& gifts = giftConfig->gifts;
    const GiftData& row = gifts[size_t(engine::Random::Range(0, int(gifts.size())))];
    auto types = GameTools::SplitInts(row.type);
    auto nums = GameTools::SplitInts(row.num);
    auto odds = GameTools::SplitInts(row.odds);
    // The loader checks nine entries per list; this guards a table installed by other means.
    if (!types || !nums || !odds || types->size() < 9 || nums->size() < 9 || odds->size() < 9) {
        engine::Log::Error("UI_Config: prize set ", row.id,
                           " does not hold nine slots; the slots stay as they are");
        return;
    }

    // The nine slots change together: 36 keys in one commit.
    ProfileCommit refill;
    std::vector<int> sources = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int slot = 0; slot < 9; ++slot) {
        UserData::SetIsLottoGift(slot, 0);
        // The nine slots receive the set's nine entries in a random order.
        size_t pick = size_t(engine::Random::Range(0, int(sources.size())));
        int p = sources[pick];
        sources.erase(sources.begin() + long(pick));
        int type = (*types)[size_t(p)], amount = (*nums)[size_t(p)], weight = (*odds)[size_t(p)];

        // A whole item is a locked one drawn now; when none can be drawn the slot offers that
        // category's fragments with the set's amount instead.
        struct Whole {
            int type, fragments;
            int (*draw)();
        };
        for (const Whole& w :
             {Whole{award_type::Pendant, award_type::PendantDebris, GetRandom_PendantID},
              Whole{award_type::Scope, award_type::ScopeDebris, GetRandom_ScopeID},
              Whole{award_type::Weapon, award_type::WeaponDebris, GetRandom_WeaponID}}) {
            if (type != w.type) continue;
            int id = w.draw();
            if (id == -1) {
                type = w.fragments;
            } else {
                amount = id;
            }
            break;
        }
        UserData::SetGiftItemAward(slot, type, amount, weight);
    }
}

// A price never falls below its base (more free draws than draws, or a negative count, are not
// a discount) and never wraps past the largest amount.
int UI_Config::GetGiftLottoPrice() {
    const long long paid =
        (long long)UserData::GetLottoGiftNum() - UserData::GetFreeLottoGiftNum();
    return int(std::clamp<long long>(paid * 1000 + 1000, 1000, INT_MAX));
}

int UI_Config::GetEquipLottoPrice(int type) {
    return int(
        std::clamp<long long>((long long)UserData::GetEquipLottoSum(type) * 50 + 100, 100, INT_MAX));
}

bool UI_Config::IsAdaptiveUI() {
    if (engine::Device::internetReachability() == engine::NetworkReachability::NotReachable)
        return true;
    return UserData::IsRemoveADS();
}

}  // namespace game
