// What the automated player sees, until the figures can be looked at: nobody in view and no
// clue understood, so it plays the panels and never fires.
#include "app/autoplay/sight.h"

namespace app::autoplay {

Lexicon Lexicon::FromGame() {
    return {};
}

std::vector<Look> Lexicon::Meaning(const std::string&) const {
    return {};
}

std::vector<SeenPerson> LookAround() {
    return {};
}

Verdict Compare(const SeenPerson&, const std::vector<std::vector<Look>>&) {
    return Verdict::CannotTell;
}

}  // namespace app::autoplay
