// content_check [ASSETS]: checks the packaged content under ASSETS (default "assets") and prints
// one line per problem, naming file, record and field: "error:" for what stops the game's start-up
// (found by the game's own reader), "warning:" for the rest. Exit status 0 when the content is
// clean, 1 when there are problems, 2 when the folder does not exist.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/content_check/content_check.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]) == "--help")) {
        std::fprintf(stderr, "usage: content_check [ASSETS_FOLDER]\n");
        return 2;
    }
    std::filesystem::path assets = argc == 2 ? argv[1] : "assets";
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "content_check: %s is not a folder\n", assets.string().c_str());
        return 2;
    }
    auto problems = content_check::CheckContent(assets);
    for (const auto& p : problems) std::printf("%s\n", p.Line().c_str());
    if (problems.empty()) {
        std::printf("content_check: %s is clean\n", assets.string().c_str());
        return 0;
    }
    size_t fatal = content_check::FatalProblems(problems).size();
    std::printf("content_check: %zu problem%s in %s%s\n", problems.size(),
                problems.size() == 1 ? "" : "s", assets.string().c_str(),
                fatal ? "; the game refuses to start on the error" : "; the game starts");
    return 1;
}
