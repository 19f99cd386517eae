// The kit inspector as a developer opens it: F2 with --debug, never in a player's game.
#include <gtest/gtest.h>

#include "support/GameScript.h"

namespace {

const char* kToggle =
    "waitreal 0.5\nkey F2 down\nkey F2 up\nwaitreal 0.3\nexpect-shown KitInspectorPanel\n"
    "key F2 down\nkey F2 up\nwaitreal 0.3\nexpect-hidden KitInspectorPanel\n";

TEST(InspectorE2E, F2OpensAndClosesTheKitInspectorWithDebugKeysOnly) {
    test::GameScript game;
    const auto debug = game.Run(kToggle, "--debug");
    EXPECT_EQ(debug.exitCode, 0) << debug.err;
    const auto player = game.Run(kToggle);
    EXPECT_EQ(player.exitCode, 1) << "a player's game has no inspector key: " << player.err;
}

}  // namespace
