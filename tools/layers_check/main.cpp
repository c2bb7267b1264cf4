// layers_check ROOT: prints every include that breaks the layering (file:line: what and why) and
// exits 1 when there is one, 0 when the sources keep to their layers, 2 on a bad command line.
#include <cstdio>
#include <filesystem>

#include "tools/layers_check/layers_check.h"

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: layers_check SOURCE_ROOT\n");
        return 2;
    }
    const auto faults = tools::CheckLayers(argv[1]);
    for (const auto& f : faults) std::printf("%s\n", f.Line().c_str());
    if (!faults.empty())
        std::printf("layers_check: %zu include(s) break the layering\n", faults.size());
    return faults.empty() ? 0 : 1;
}
