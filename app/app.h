#pragma once
// The sketchshot program: command line → set-up → scene → frame loop.
#include <string>
#include <vector>

namespace app {

/// Runs the program; returns its exit code (0 done, 1 start-up failure, 2 bad command line).
int Run(const std::vector<std::string>& args);

}  // namespace app
