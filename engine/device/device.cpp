// Device services on SDL2: locale, screen saver, game-controller rumble; pause notifications.
#include "engine/device/device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/core.h"

namespace engine {
namespace {

// The one set of values behind the static Device methods. Shutdown clears only the controller
// fields and the pause flag. Setup then overwrites the size, language and reachability, so the
// sleep switch, the haptic count and the listeners with their ids survive a second Setup.
struct DeviceState {
    int width = 540, height = 960;
    std::string languageOverride;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool sleepEnabled = true;
    bool paused = false;
    bool controllers = false;  // the controller subsystem is ours to use
    // Opened on demand by Pad() and owned here; closed when found detached or in Shutdown.
    SDL_GameController* pad = nullptr;
    int haptics = 0;
    // Ids start at 1 and are not handed out again after a removal, so an old id can't remove a
    // newer listener.
    int nextListener = 1;
    std::map<int, std::function<void(bool)>> pauseListeners;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

// Kinds in enum order. Each kind differs from every other in strength or length, so a player
// holding a controller tells them apart: ticks are short and faint, impacts grow in strength,
// notifications are longer than impacts and failure is the strongest of them.
constexpr HapticPattern kPatterns[kHapticKindCount] = {
    {1.00f, 400},  // Plain: the device's ordinary buzz
    {0.80f, 250},  // Default
    {0.30f, 15},   // Selection
    {0.55f, 120},  // Success
    {0.70f, 160},  // Warning
    {0.90f, 200},  // Failure
    {0.25f, 30},   // Light
    {0.50f, 45},   // Medium
    {0.85f, 60},   // Heavy
};
// Indexed by the same enum value as kPatterns, so a new kind needs its entry at the same place in
// the enum and both arrays, and a higher kHapticKindCount.
constexpr const char* kHapticNames[kHapticKindCount] = {
    "plain", "default", "selection", "success", "warning", "failure", "light", "medium", "heavy"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // holds for non-ASCII bytes where it is signed.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Two- and three-letter language codes (ISO 639) to the English names the game's content uses.
const std::map<std::string, std::string>& LanguageTable() {
    static const std::map<std::string, std::string> table = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
        {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},       {"fil", "Filipino"},
        {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},
        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
        {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
        {"ms", "Malay"},         {"nb", "Norwegian"},     {"nn", "Norwegian"},
        {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
        {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
    };
    return table;
}

std::string DetectLocale() {
    // An earlier variable overrides a later one, and one set to the empty string counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    std::string out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL lists locales in order of preference and ends the list with an entry whose language
        // is null, so this check also covers an empty list.
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country) out += std::string("_") + locales[0].country;
        }
        // The strings belong to the same allocation as the list, so they must be copied into the
        // result before this call.
        SDL_free(locales);
    }
    // Still empty when nothing was found, which LanguageFromLocale turns into "Unknown".
    return out;
}

// Returns the open controller, or looks for one at each call, so a controller plugged in later is
// found at the next haptic. Null when the subsystem isn't running or nothing could be opened.
SDL_GameController* Pad() {
    DeviceState& d = D();
    if (!d.controllers) return nullptr;
    // An unplugged controller leaves its handle behind; it has to be closed before the search
    // below can pick another.
    if (d.pad && !SDL_GameControllerGetAttached(d.pad)) {
        SDL_GameControllerClose(d.pad);
        d.pad = nullptr;
    }
    // The test on the pad skips the search when one is already open and ends it at the first that
    // opens; a failed open leaves null and the next index is tried.
    for (int i = 0; !d.pad && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) d.pad = SDL_GameControllerOpen(i);
    return d.pad;
}

}  // namespace

void Device::Setup(const DeviceConfig& config) {
    // Releases what an earlier Setup acquired, since SDL counts subsystem initialisations and each
    // needs its own quit.
    Shutdown();
    DeviceState& d = D();
    SetScreenSize(config.screenWidth, config.screenHeight);
    d.languageOverride = config.systemLanguage;
    d.reachability = config.offline ? NetworkReachability::NotReachable
                                    : NetworkReachability::ReachableViaLocalAreaNetwork;
    if (config.useControllers) {
        // Failure isn't fatal: the flag stays false, Pad() returns null and haptics are only
        // logged.
        d.controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!d.controllers) Log::Debug("Device: no game-controller support (", SDL_GetError(), ")");
    }
}

void Device::Shutdown() {
    DeviceState& d = D();
    // The controller must be closed while its subsystem is still running, so this comes before the
    // quit.
    if (d.pad) SDL_GameControllerClose(d.pad);
    d.pad = nullptr;
    if (d.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    d.controllers = false;
    d.paused = false;
}

int Device::screenWidth() {
    return D().width;
}
int Device::screenHeight() {
    return D().height;
}

void Device::SetScreenSize(int width, int height) {
    // Sizes are kept at 1 or more, so a window reporting 0 x 0 reads as 1 x 1 and callers can
    // divide by either side.
    D().width = std::max(1, width);
    D().height = std::max(1, height);
}

// Without an override the locale is read again at each call; nothing is cached.
std::string Device::systemLanguage() {
    if (!D().languageOverride.empty()) return D().languageOverride;
    return LanguageFromLocale(DetectLocale());
}

void Device::SetSystemLanguage(std::string englishName) {
    D().languageOverride = std::move(englishName);
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]", or a BCP 47 tag "language[-Script][-REGION]".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Lower-case pieces between separators: "pt_BR.UTF-8" is cut to "pt_BR", splits into "pt" and
    // "br", and "pt" gives Portuguese.
    std::vector<std::string> parts;
    size_t start = 0;
    // The comparison includes the end of the string, so even an empty locale yields one empty part
    // and parts[0] below exists.
    while (start <= locale.size()) {
        const size_t end = locale.find_first_of("_-", start);
        parts.push_back(
            Lower(locale.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string& lang = parts[0];
    if (lang == "c" || lang == "posix") return "English";
    if (lang == "zh") {
        // The script decides when given; otherwise the region: Taiwan, Hong Kong and Macao write
        // traditional characters, the mainland and Singapore simplified ones.
        for (size_t i = 1; i < parts.size(); ++i) {
            // The first part that matches wins. In "zh-Hans-HK" the script comes before the
            // region, so the result is simplified although "hk" alone would mean traditional.
            const std::string& p = parts[i];
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
            if (p == "hans" || p == "cn" || p == "sg") return "ChineseSimplified";
        }
        return "Chinese";
    }
    auto it = LanguageTable().find(lang);
    return it == LanguageTable().end() ? "Unknown" : it->second;
}

NetworkReachability Device::internetReachability() {
    return D().reachability;
}
void Device::SetInternetReachability(NetworkReachability r) {
    D().reachability = r;
}

bool Device::screenSleepEnabled() {
    return D().sleepEnabled;
}

void Device::SetScreenSleepEnabled(bool enabled) {
    D().sleepEnabled = enabled;
    ApplyToVideo();
}

void Device::ApplyToVideo() {
    // The choice stays in the state until video is up, when a later call applies it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (D().sleepEnabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void Device::Vibrate() {
    PlayHaptic(HapticKind::Plain);
}

HapticPattern Device::Pattern(HapticKind kind) {
    const int i = int(kind);
    // An enum can hold a value outside its named kinds through a cast; such a kind gets zero
    // strength and zero duration.
    return i >= 0 && i < kHapticKindCount ? kPatterns[i] : HapticPattern{};
}

const char* Device::HapticName(HapticKind kind) {
    const int i = int(kind);
    return i >= 0 && i < kHapticKindCount ? kHapticNames[i] : "none";
}

void Device::PlayHaptic(HapticKind kind) {
    const int i = int(kind);
    if (i < 0 || i >= kHapticKindCount) {
        Log::Warning("Device: unknown haptic kind ", i, "; nothing played");
        return;
    }
    const HapticPattern p = kPatterns[i];
    // Counts accepted requests, whether or not a controller rumbles.
    ++D().haptics;
    // Scales 0..1 to SDL's 16-bit motor range, dropping the fraction: 1.0 gives 65535 and 0.5
    // gives 32767.
    const auto motor = Uint16(p.strength * 0xFFFF);
    // Both motors get the same strength. SDL returns 0 on success, so a controller that can't
    // rumble falls through to the log line below.
    if (SDL_GameController* pad = Pad();
        pad && SDL_GameControllerRumble(pad, motor, motor, Uint32(p.durationMs)) == 0) {
        Log::Debug("Device: haptic ", kHapticNames[i], " (strength ", p.strength, ", ",
                   p.durationMs, " ms) on the game controller");
        return;
    }
    // No controller to rumble: the request is still recorded so that it can be seen in the log.
    Log::Debug("Device: haptic ", kHapticNames[i], " (strength ", p.strength, ", ", p.durationMs,
               " ms); no controller to rumble");
}

int Device::HapticsPlayed() {
    return D().haptics;
}

void Device::NotifyPause(bool paused) {
    // Stored first, so scene components and listeners that ask isPaused() already see the new
    // value.
    D().paused = paused;
    if (Scene* scene = Scene::Current()) scene->SendApplicationPause(paused);
    // A copy: a listener may remove itself.
    auto listeners = D().pauseListeners;
    // Runs in order of registration, because the map is sorted by rising id. A listener added
    // during the loop is first called at the next notification, and one removed during it is still
    // called this time.
    for (auto& [id, fn] : listeners) {
        // Caught per listener, so that one throwing a standard exception doesn't keep the rest
        // from being told.
        try {
            fn(paused);
        } catch (const std::exception& e) {
            Log::Error("Device: pause listener ", id, ": ", e.what());
        }
    }
}

bool Device::isPaused() {
    return D().paused;
}

int Device::AddPauseListener(std::function<void(bool)> listener) {
    const int id = D().nextListener++;
    D().pauseListeners[id] = std::move(listener);
    return id;
}

void Device::RemovePauseListener(int id) {
    D().pauseListeners.erase(id);
}

}  // namespace engine
