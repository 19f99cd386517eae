#pragma once
// Shared set-up for tests that draw: one private X server per test process, a fresh engine
// per test, and small helpers to build scenes in code and read pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XvfbServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/Frontend.h"
#include "platform/render/Renderer.h"

namespace desktoptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class DesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens the window (w x h) with sound off.
    void OpenFrontend(int width = 320, int height = 180);
    // One frame on the virtual clock, drawn and read back.
    engine::desktop::Pixels DrawFrame(double dt = 1.0 / 60.0);

    static Rgb At(const engine::desktop::Pixels& p, float fx, float fy);  // fy 0 = top
    static bool IsReddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
    static bool IsBluish(Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30; }
    static bool IsGreenish(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
    static bool IsYellowish(Rgb c) { return c.r > 140 && c.g > 120 && c.b < c.g - 70; }

    // A box of size s at p with its own material.
    static engine::GameObject* Box(const std::string& name, engine::Vector3 p, engine::Vector3 s,
                                   engine::Color color, engine::Transform* parent = nullptr);
    static engine::MeshPtr BoxMesh();
    static engine::Camera* MakeCamera(const std::string& name, engine::Vector3 p,
                                      engine::Vector3 euler, engine::Transform* parent = nullptr);

    std::unique_ptr<engine::desktop::Frontend> frontend_;
    static XvfbServer* xvfb_;
    static std::string xvfbError_;
};

}  // namespace desktoptest
