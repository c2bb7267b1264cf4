#pragma once
// The game booted offscreen for a frame benchmark: a fresh data folder of its own, English, no
// network (no adverts over the frames), no controllers, no log file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/boot/boot.h"

namespace bench {

/// Boots into `data` (emptied first; named after `name` and the process); null with a line on
/// stderr when the boot fails.
inline std::unique_ptr<game::Session> BootForFrames(const char* name, int width, int height,
                                                    std::filesystem::path& data) {
    data = std::filesystem::temp_directory_path() /
           (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Log::SetStderr(false);
    game::BootResult booted = game::Boot({.dataDir = data,
                                          .seed = 1,
                                          .mode = engine::RenderMode::Offscreen,
                                          .width = width,
                                          .height = height,
                                          .systemLanguage = "English",
                                          .offline = true,
                                          .useControllers = false,
                                          .logFile = false});
    if (!booted) {
        std::fprintf(stderr, "%s: %s\n", name, booted.message.c_str());
        return nullptr;
    }
    return std::move(booted.session);
}

}  // namespace bench
