// Start-up of the whole game as a process: execs `sketchshot` again and again and measures, from
// just before the exec, the moment its first frame is presented (the game says so on stderr at
// `--log-level debug`) and the moment the process has exited after that one frame (the quit:
// shutting every service down). Each run gets either a fresh data folder (created by the game, as
// on a first start) or the one folder the runs before it used (a profile already there).
//
//   bench_startup [--game PATH]... [--runs N] [--modes offscreen,headless] [--data fresh,existing]
//
// --game defaults to the sketchshot of the same build; given more than once, the programs take
// turns run by run (to compare two builds on a machine whose speed drifts).
// Prints, per mode and data folder, the median and the worst of: exec to first frame, the game's
// own figure (from its statics starting, so without the loader's work), first frame to exit, and
// the CPU time of the whole process (every thread; it moves less than wall times on a loaded
// machine); then one JSON line each. The configurations take turns, so a drift of the machine's
// speed spreads over all of them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kFirstFrameLine[] = "first frame presented ";

struct Sample {
    double toFirstFrame = 0;  // ms, exec to the line on stderr
    double inProcess = 0;     // ms, the game's own figure
    double toExit = 0;        // ms, the line to the process's end
    double cpu = 0;           // ms of CPU, every thread of the process, user and system
};

struct Config {
    std::string game;  // the program
    std::string mode;  // offscreen | headless
    bool fresh = true;
    fs::path existingDir;  // for !fresh
    std::vector<Sample> samples;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// One run of the game; nothing when it failed (the reason is on stderr).
std::optional<Sample> RunOnce(const std::string& game, const std::string& mode,
                              const fs::path& dataDir) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string modeFlag = "--" + mode, dir = dataDir.string();
    std::vector<const char*> argv = {game.c_str(),  modeFlag.c_str(), "--data-dir",
                                     dir.c_str(),   "--frames",       "1",
                                     "--log-level", "debug",          nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_startup: cannot run %s: %s\n", game.c_str(),
                     std::strerror(spawned));
        close(pipeFds[0]);
        return std::nullopt;
    }
    // Lines are read as they come, so the first frame is timed when the game writes it.
    Sample s;
    bool seen = false;
    std::string pending, all;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const Clock::time_point now = Clock::now();
        pending.append(buf, size_t(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            all += line + "\n";
            const size_t at = line.find(kFirstFrameLine);
            if (!seen && at != std::string::npos) {
                seen = true;
                s.toFirstFrame = Ms(now - start);
                s.inProcess = std::atof(line.c_str() + at + sizeof kFirstFrameLine - 1);
            }
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const Clock::time_point end = Clock::now();
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: the %s run failed (status %d)%s:\n%s", mode.c_str(),
                     status, seen ? "" : " before its first frame", all.c_str());
        return std::nullopt;
    }
    s.toExit = Ms(end - start) - s.toFirstFrame;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    s.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    return s;
}

struct Figures {
    double median = 0, worst = 0;
};
Figures Summarise(const Config& c, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : c.samples) v.push_back(s.*field);
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

fs::path DefaultGame(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0);
    return self.parent_path().parent_path().parent_path() / "app" / "sketchshot";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> games;
    int runs = 20;
    std::vector<std::string> modes = {"offscreen", "headless"};
    std::vector<std::string> data = {"fresh", "existing"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue) {
            games.push_back(argv[++i]);
        } else if (a == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--modes" && hasValue) {
            modes = SplitList(argv[++i]);
        } else if (a == "--data" && hasValue) {
            data = SplitList(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bench_startup [--game PATH]... [--runs N] [--modes "
                         "offscreen,headless] [--data fresh,existing]\n");
            return 2;
        }
    }
    if (games.empty()) games.push_back(DefaultGame(argv[0]).string());

    char pattern[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;
    std::vector<Config> configs;
    for (size_t g = 0; g < games.size(); ++g)
        for (const std::string& mode : modes)
            for (const std::string& d : data) {
                if (mode != "offscreen" && mode != "headless") {
                    std::fprintf(stderr, "bench_startup: unknown mode %s\n", mode.c_str());
                    return 2;
                }
                if (d != "fresh" && d != "existing") {
                    std::fprintf(stderr, "bench_startup: unknown data folder kind %s\n", d.c_str());
                    return 2;
                }
                Config c{games[g], mode, d == "fresh", {}, {}};
                if (!c.fresh) {
                    // A run of its own first, so that the profile and logs exist and every file
                    // the game reads is in the page cache for the runs that count.
                    c.existingDir = scratch / ("existing-" + std::to_string(g) + "-" + mode);
                    if (!RunOnce(c.game, mode, c.existingDir)) return 1;
                }
                configs.push_back(std::move(c));
            }
    // One unmeasured run per program and mode warms the page cache for the fresh folders too.
    for (size_t g = 0; g < games.size(); ++g)
        for (const std::string& mode : modes)
            if (!RunOnce(games[g], mode, scratch / ("warm-" + std::to_string(g) + "-" + mode)))
                return 1;

    int failed = 0;
    for (int r = 0; r < runs; ++r)
        for (Config& c : configs) {
            const fs::path dir = c.fresh ? scratch / ("fresh-" + std::to_string(r)) : c.existingDir;
            if (std::optional<Sample> s = RunOnce(c.game, c.mode, dir))
                c.samples.push_back(*s);
            else
                ++failed;
            if (c.fresh) fs::remove_all(dir);
        }
    fs::remove_all(scratch);

    std::printf("bench_startup: %d runs each (median / worst, ms)\n", runs);
    struct Row {
        const Config* c;
        Figures first, own, exit, cpu;
    };
    std::vector<Row> rows;
    for (const Config& c : configs)
        if (!c.samples.empty())
            rows.push_back({&c, Summarise(c, &Sample::toFirstFrame),
                            Summarise(c, &Sample::inProcess), Summarise(c, &Sample::toExit),
                            Summarise(c, &Sample::cpu)});
    const std::string* shown = nullptr;
    for (const Row& r : rows) {
        if (!shown || *shown != r.c->game) {
            shown = &r.c->game;
            std::printf("%s\n  %-10s %-9s %18s %18s %18s %18s\n", shown->c_str(), "mode", "data",
                        "exec to 1st frame", "in the game", "1st frame to exit",
                        "CPU, all threads");
        }
        std::printf("  %-10s %-9s %9.1f / %6.1f %9.1f / %6.1f %9.1f / %6.1f %9.1f / %6.1f\n",
                    r.c->mode.c_str(), r.c->fresh ? "fresh" : "existing", r.first.median,
                    r.first.worst, r.own.median, r.own.worst, r.exit.median, r.exit.worst,
                    r.cpu.median, r.cpu.worst);
    }
    for (const Row& r : rows)
        std::printf(
            "{\"bench\":\"startup\",\"game\":\"%s\",\"mode\":\"%s\",\"data\":\"%s\",\"runs\":%zu,"
            "\"first_frame_p50_ms\":%.1f,\"first_frame_max_ms\":%.1f,\"in_game_p50_ms\":%.1f,"
            "\"in_game_max_ms\":%.1f,\"exit_p50_ms\":%.1f,\"exit_max_ms\":%.1f,"
            "\"cpu_p50_ms\":%.1f,\"cpu_max_ms\":%.1f}\n",
            r.c->game.c_str(), r.c->mode.c_str(), r.c->fresh ? "fresh" : "existing",
            r.c->samples.size(), r.first.median, r.first.worst, r.own.median, r.own.worst,
            r.exit.median, r.exit.worst, r.cpu.median, r.cpu.worst);
    return failed == 0 ? 0 : 1;
}
