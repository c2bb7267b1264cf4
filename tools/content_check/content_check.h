#pragma once
// The content check: reads every packaged table, catalogue and language file under an assets
// folder and lists every problem that would break a level, a screen or a text, one line each.
#include <filesystem>
#include <vector>

#include "tools/content_check/readers.h"

namespace content_check {

/// Settings of the build that the content must agree with (the start equipment, the default
/// language, the number of mannequins the drawing screen has, the current game mode).
struct Rules {
    int startWeaponID = 0;
    int startScopeID = 0;
    const char* defaultLang = "English";
    int currentMode = 1;
    int maxGroups = 3;         ///< mannequins in the drawing screen and slots in the target strip
    double minLightness = 20;  ///< CIE L* gap between two colours of one garment cut and pattern
    /// CIE76 distance two such colours keep under normal vision and under the protanopia,
    /// deuteranopia and tritanopia simulations.
    double minColourDistance = 20;
};

/// Checks the content under `assets` (the folder holding Config/, Language/, Clue_Language/).
/// The first problem, when the game's start-up would refuse the content, is the game's own
/// message marked fatal; every other problem is a warning (the game starts, but a level, a
/// screen or a text is wrong).
std::vector<Problem> CheckContent(const std::filesystem::path& assets, const Rules& rules = {});

/// The fatal problems among `problems`.
std::vector<Problem> FatalProblems(const std::vector<Problem>& problems);

}  // namespace content_check
