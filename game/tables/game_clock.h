#pragma once
// GameClock: the one source of today's date for the game (the day rollover compares day texts).
// Reads the system clock in local time unless a test or a tool has set a fixed moment.
#include <optional>
#include <string>

namespace game {

/// A local calendar moment.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    int hour = 0, minute = 0, second = 0;
};

class GameClock {
public:
    /// Fixes the clock at `now` (until changed again or UseSystemClock).
    static void SetNow(const LocalDateTime& now);
    /// Back to the system clock in local time.
    static void UseSystemClock();
    /// The current local moment.
    static LocalDateTime Now();
    /// Today's day text, "yyyy-MM-dd" (7 March 2024 reads "2024-03-07").
    static std::string Today();

private:
    static inline std::optional<LocalDateTime> fixed_;
};

}  // namespace game
