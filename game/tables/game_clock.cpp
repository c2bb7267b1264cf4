/*
 * Supplies the local date and time, from a fixed moment when one is set and otherwise from the
 * system clock, and formats the day from it.
 */
#include "game/tables/game_clock.h"

#include <cstdio>
#include <ctime>

namespace game {

void GameClock::SetNow(const LocalDateTime& now) {
    fixed_ = now;
}

void GameClock::UseSystemClock() {
    fixed_.reset();
}

LocalDateTime GameClock::Now() {
    if (fixed_) return *fixed_;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // `tm` counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string GameClock::Today() {
    LocalDateTime now = Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

}  // namespace game
