// The city readers (SS_FUZZ_CITY: ParseCityLayout or ParseReferenceCity) over arbitrary text: a
// layout, or nothing with a one-line error; never a throw or a crash. A layout that reads also
// gives its navigation source and obstacles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/world/city_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<game::CityLayout> city;
    try {
        city = game::SS_FUZZ_CITY(text, "Cities/C.json", &error);
    } catch (...) {
        fuzz::Broken("a city reader threw", text);
    }
    if (!city) {
        if (error.empty()) fuzz::Broken("a refused city says nothing", "");
        fuzz::CheckMessage(error);
        return 0;
    }
    (void)city->NavSource();
    (void)city->Obstacles();
    return 0;
}
