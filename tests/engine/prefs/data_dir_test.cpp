/*
 * Checks which folder DefaultDataDir picks as the environment changes: an absolute XDG_DATA_HOME
 * first, then HOME, then the account's own home. ScopedEnv sets or removes one variable and
 * restores it on destruction, so no case leaks into the next.
 */
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not a copy: the name must outlive the object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDataDir, UsesXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"/srv/data", "/home/ada", "/srv/data/sketchshot"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/sketchshot"},
        {"", "/home/ada", "/home/ada/.local/share/sketchshot"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative/data", "/home/ada", "/home/ada/.local/share/sketchshot"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
}

TEST(PrefsDataDir, WithoutHomeUsesTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    std::filesystem::path dir = engine::DefaultDataDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "sketchshot");
    // Only the end of the path is compared, since the home folder in front of it depends on the
    // machine.
    EXPECT_EQ(dir.parent_path().filename(), "share");
}

}  // namespace
