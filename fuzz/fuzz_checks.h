#pragma once
// What every fuzz target demands of a refusal: one line, short, and (for the settings) never the
// secret. A broken promise aborts, which libFuzzer reports as a crash and the replay as a failure.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Broken(const char* promise, std::string_view line) {
    std::fprintf(stderr, "fuzz: %s: %.*s\n", promise, int(line.size() < 300 ? line.size() : 300),
                 line.data());
    std::abort();
}

/// A content message is one line of at most a few hundred bytes, whatever the input held.
inline void CheckMessage(std::string_view line) {
    if (line.find('\n') != std::string_view::npos) Broken("a message spans lines", line);
    if (line.size() > 600) Broken("a message is too long", line);
}

}  // namespace fuzz
