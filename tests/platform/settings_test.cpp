/*
 * Checks layered JSON settings and the choice of the data directory. Settings are merged from
 * several texts or files in order, with later ones winning, and are read by dotted path with a
 * default for whatever is missing or of the wrong type. A single top-level member can also be
 * written back into a file without losing the others. The shared game settings and the environment
 * variables outlive a test, so tests that change them clear or restore them at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/DataDir.h"
#include "platform/services/Settings.h"
#include "support/TempDir.h"

using engine::Settings;

namespace {

// Replaces the file's content. The temporary stream closes within the statement, so the text can
// be read back as soon as this returns.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(Settings, UserValuesOverrideShippedOnesMemberByMember) {
    // Objects are merged and not replaced: the user's "ads" changes fill from 0.9 to 0.5, while
    // latency keeps the shipped 2.
    auto s = Settings::FromTexts({
        {"shipped", R"({"productName": "Redline Highway", "ads": {"fill": 0.9, "latency": 2},
                        "logging": true, "count": 3})"},
        {"user", R"({"ads": {"fill": 0.5}, "logging": false, "extra": "x"})"},
    });
    EXPECT_EQ(s.GetString("productName"), "Redline Highway");
    EXPECT_DOUBLE_EQ(s.GetNumber("ads.fill"), 0.5);
    EXPECT_EQ(s.GetInt("ads.latency"), 2);
    EXPECT_FALSE(s.GetBool("logging", true));
    EXPECT_EQ(s.GetString("extra"), "x");
    EXPECT_EQ(s.GetInt("count"), 3);
    EXPECT_TRUE(s.Has("ads"));
    EXPECT_EQ(s.GetJson("ads"), R"({"fill":0.5,"latency":2})");
}

TEST(Settings, MissingOrMistypedValuesGiveTheDefault) {
    // Nothing is converted or rounded: the text "7" is no integer, 1.5 is not cut to 1, and
    // 9999999999 does not fit in 32 bits. Each gives the caller's default.
    auto s = Settings::FromTexts(
        {{"shipped", R"({"name": 5, "n": "7", "big": 9999999999, "f": 1.5, "obj": {}})"}});
    EXPECT_EQ(s.GetString("name", "d"), "d");
    EXPECT_EQ(s.GetInt("n", -1), -1);
    EXPECT_EQ(s.GetInt("big", -1), -1);
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_DOUBLE_EQ(s.GetNumber("f"), 1.5);
    EXPECT_FALSE(s.GetBool("obj", false));
    EXPECT_EQ(s.GetString("obj.inner.deeper", "d"), "d");
    // The path runs through a number, which has no members; that counts as missing and is not an
    // error.
    EXPECT_EQ(s.GetString("name.inner", "d"), "d");
    EXPECT_FALSE(s.Has("nothing"));
    EXPECT_FALSE(s.GetJson("nothing").has_value());
}

TEST(Settings, BadFilesAreLoggedAndIgnored) {
    test::TempDir dir;
    Write(dir / "game.json", R"({"productName": "Redline Highway", "fps": 60})");
    // The first text lacks its closing brace but does contain fps 30, so reading 60 below proves
    // that no part of a broken file is used. "[1, 2]" and "42" are valid JSON, but not objects.
    const std::pair<const char*, const char*> bad[] = {
        {"broken", R"({"fps": 30)"}, {"array", "[1, 2]"}, {"empty", ""}, {"number", "42"}};
    for (const auto& [what, text] : bad) {
        Write(dir / "settings.json", text);
        engine::Log::Capture log;
        // Both arguments name the same directory, which holds the good game.json and the bad
        // settings.json.
        Settings::LoadGame(dir.path(), dir.path());
        EXPECT_TRUE(log.Contains("settings.json", engine::Log::Level::Error)) << what;
        EXPECT_EQ(Settings::Game().GetInt("fps"), 60) << what;
        EXPECT_EQ(Settings::Game().GetString("productName"), "Redline Highway") << what;
    }
    // Empties the shared settings so that later tests do not see these values.
    Settings::SetGame(Settings());
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Settings, WritingOneMemberKeepsTheRestOfTheFile) {
    struct Case {
        const char* what;
        const char* before;  // null: no file yet
        // An empty optional removes the member.
        std::optional<std::string> value;
        // False when the existing content is not a JSON object; the file must then stay untouched.
        bool written;
        const char* after;  // the file's settings read back, as JSON
    } cases[] = {
        {"no file yet", nullptr, R"({"a": 1})", true, R"({"m":{"a":1}})"},
        {"other members", R"({"ads": {"fill": 0.5}, "x": [1]})", R"({"a": 1})", true,
         R"({"ads":{"fill":0.5},"m":{"a":1},"x":[1]})"},
        {"the member replaced", R"({"m": {"b": 2}, "x": 1})", R"({"a": 1})", true,
         R"({"m":{"a":1},"x":1})"},
        {"the member removed", R"({"m": {"b": 2}, "x": 1})", std::nullopt, true, R"({"x":1})"},
        {"an empty file", "  \n", R"({"a": 1})", true, R"({"m":{"a":1}})"},
        {"not JSON", R"({"x": )", R"({"a": 1})", false, nullptr},
        {"not an object", "[1, 2]", R"({"a": 1})", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so no file is left from the one before.
        test::TempDir dir;
        const auto file = dir / "settings.json";
        if (c.before)
            Write(file, c.before);
        std::string error;
        EXPECT_EQ(Settings::WriteMember(file, "m", c.value, error), c.written) << error;
        // Holds for failed writes as well as successful ones: no partial file stays behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.part"));
        if (!c.written) {
            EXPECT_EQ(Read(file), c.before) << "a file that cannot be read is left as it is";
            EXPECT_FALSE(error.empty());
            // The expected text is null in these cases, and a std::string must not be built from
            // null.
            continue;
        }
        // An empty path gives the whole object as compact JSON in key order, which is why "m"
        // stands between "ads" and "x" although it was added last.
        EXPECT_EQ(Settings::Load({file}).GetJson(""), std::optional<std::string>(c.after));
    }
}

TEST(Settings, ShippedFileIsTheOneInAssets) {
    // Reads the real file from the source tree, so the test fails if these entries are dropped
    // from it.
    auto s = Settings::Load({std::filesystem::path(REDLINE_SOURCE_DIR) / "assets" / "game.json"});
    EXPECT_EQ(s.GetString("productName"), "Redline Highway");
    EXPECT_FALSE(s.GetString("packageIdentifier").empty());
}

TEST(DataDir, FollowsXdgDataHomeAndFallsBackToHome) {
    const char* savedXdg = getenv("XDG_DATA_HOME");
    const char* savedHome = getenv("HOME");
    // Copied at once, because setenv may invalidate the pointers from getenv. Afterwards the
    // pointers serve only to tell an unset variable from an empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(engine::DataDir::Default(), "/srv/data/redline-highway");
    setenv("HOME", "/home/player", 1);
    // The XDG rules accept only absolute paths, so an empty or relative value counts as unset.
    for (const char* ignored : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(engine::DataDir::Default(), "/home/player/.local/share/redline-highway");
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::DataDir::Default(), "/home/player/.local/share/redline-highway");

    // A variable that was unset is unset again and not left empty.
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(DataDir, ChosenDirectoryIsCreated) {
    test::TempDir dir;
    // Neither level exists yet, so both have to be created.
    const auto chosen = dir / "a" / "b";
    std::string error;
    ASSERT_TRUE(engine::DataDir::Use(chosen, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(engine::DataDir::Path(), chosen);

    Write(dir / "file", "x");
    // The parent is a regular file, so the directory cannot be created and the error text has to
    // say so.
    EXPECT_FALSE(engine::DataDir::Use(dir / "file" / "sub", &error));
    EXPECT_NE(error.find("cannot create data directory"), std::string::npos);
}

}  // namespace
