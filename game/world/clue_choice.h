#pragma once
// The clues each person of the crowd wears, chosen when it is set up. Pure functions of the clue
// dictionary, the level's revealed clue list and WorldRandom.
#include <map>
#include <vector>

#include "game/tables/content_records.h"

namespace game {

/// Clue records by clue type, each list in content order.
using ClueDictionary = std::map<int, std::vector<const ClueData*>>;

/// A look-alike's clues for the types 0 to 3, in that order: s := a record of `revealed` drawn at
/// random; the type of s wears s, every other type a record drawn from its list again and again
/// until it is not in `revealed`. A type whose list holds nothing outside `revealed` gets null
/// (and nothing is drawn for it). With a hand item as s no type wears it.
std::vector<const ClueData*> ChooseLookAlikeClues(const std::vector<const ClueData*>& revealed,
                                                  const ClueDictionary& dic);

/// A bystander's clues for the types 0 to 3: for each, a record outside `revealed` drawn as above.
std::vector<const ClueData*> ChooseBystanderClues(const std::vector<const ClueData*>& revealed,
                                                  const ClueDictionary& dic);

/// Whether every generated level can dress its crowd: each type 0 to 3 needs more distinct clues
/// than a level has target groups (`maxGroups`), so that a clue outside the revealed ones is left.
bool EveryTypeOutnumbersGroups(const ClueDictionary& dic, int maxGroups);

}  // namespace game
