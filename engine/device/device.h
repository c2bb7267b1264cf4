#pragma once
// Device services: screen size, system language, network reachability, the screen-sleep switch,
// vibration with named haptic kinds, and pause / resume notifications.
//
// On this desktop build vibration is game-controller rumble where a controller is plugged in, and
// a debug log line otherwise (naming the kind, strength and duration), so a haptic request is
// always observable.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The named vibration kinds of the haptics service.
enum class HapticKind {
    Plain,
    Default,
    Selection,
    Success,
    Warning,
    Failure,
    Light,
    Medium,
    Heavy
};
inline constexpr int kHapticKindCount = 9;

/// How a haptic kind feels.
struct HapticPattern {
    /// Strength of the rumble, 0..1.
    float strength = 0;
    /// Duration in milliseconds.
    int durationMs = 0;
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct DeviceConfig {
    /// Screen (window drawable) size in pixels until the window backend reports its own. = 540 x
    /// 960
    int screenWidth = 540;
    int screenHeight = 960;
    /// The system language as an English name ("German"); empty: from the locale. = ""
    std::string systemLanguage;
    /// No network: reachability reads NotReachable. = false
    bool offline = false;
    /// Look for game controllers to rumble (initialises SDL's controller subsystem). = true
    bool useControllers = true;
};

class Device {
public:
    static void Setup(const DeviceConfig& config = {});
    static void Shutdown();

    /// Screen size in pixels (the window's drawable size).
    static int screenWidth();
    static int screenHeight();
    /// Set by the window backend whenever the drawable size changes.
    static void SetScreenSize(int width, int height);

    /// The system language as an English name ("English", "ChineseSimplified", …, or "Unknown"):
    /// the configured override, else from the locale (LC_ALL, LC_MESSAGES, LANG, then SDL's
    /// preferred locales).
    static std::string systemLanguage();
    /// Overrides the detected language (empty: detect again).
    static void SetSystemLanguage(std::string englishName);
    /// The English language name of a locale code such as "pt_BR.UTF-8", "zh-Hant" or "de";
    /// "Unknown" for codes not in the table. "C" and "POSIX" read as English.
    static std::string LanguageFromLocale(std::string_view locale);

    /// Whether the internet can be reached: ReachableViaLocalAreaNetwork unless offline.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    /// Whether the screen may dim and sleep while the game runs. = true
    static bool screenSleepEnabled();
    /// Applied at once when SDL video is up, else remembered and applied by ApplyToVideo.
    static void SetScreenSleepEnabled(bool enabled);
    /// Called by the window backend once SDL video is initialised.
    static void ApplyToVideo();

    /// The device's plain vibration (HapticKind::Plain).
    static void Vibrate();
    /// Plays a named haptic kind.
    static void PlayHaptic(HapticKind kind);
    static HapticPattern Pattern(HapticKind kind);
    static const char* HapticName(HapticKind kind);
    /// Haptics played since start (a counter for diagnostics and tests).
    static int HapticsPlayed();

    /// The app went to the background (true) or came back (false): sends OnApplicationPause to
    /// the current scene's components, then calls the listeners.
    static void NotifyPause(bool paused);
    static bool isPaused();
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
};

}  // namespace engine
