#pragma once
// The menu scene "Garage" built by the content code and driven like a player would: clicks on
// the top-most button of a name, on the virtual clock, with the local clock held still.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Clock.h"
#include "platform/ui/UI.h"

namespace test {

class MenuSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Loads (or reloads) the menu scene and runs its first frames.
    void LoadMenu();
    void Frames(int n) const;
    void Seconds(double s) const;
    // Clicks the button of that name a player could reach; fails the test when there is none.
    void Click(const std::string& name) const;
    bool Clickable(const std::string& name) const;
    // The active object of that name (the first one found), or null.
    static engine::GameObject* Active(const std::string& name);
    static std::string TextOf(const std::string& name);
    // The line the message toast shows now ("" while it is hidden).
    static std::string Message();

    engine::DateTime start_{2026, 3, 10, 9, 0, 0};
};

}  // namespace test
