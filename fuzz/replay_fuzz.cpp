// The session replay reader over arbitrary text: a replay, or a one-line error. A replay that
// reads is written out again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Replay replay;
    std::string error;
    if (!app::ParseReplay(text, replay, error)) {
        fuzz::CheckMessage(error);
        return 0;
    }
    const std::string written = app::FormatReplay(replay);
    app::Replay again;
    if (!app::ParseReplay(written, again, error)) fuzz::Broken("a written replay does not read", error);
    if (app::FormatReplay(again) != written) fuzz::Broken("a replay changes when written", written);
    return 0;
}
