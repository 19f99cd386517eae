#pragma once
// A fresh engine, a 1280x720 screen and one root canvas, for interface tests.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"

namespace enginetest {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetSize(1280, 720);
        canvas = engine::ui::CreateCanvas("Canvas");
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Screen::SetSize(1280, 720);
    }
    engine::Transform& root() { return canvas->transform(); }
    static void Tap(engine::Vector2 p, int id = 0) {
        engine::UIInput::PointerDown(p, id);
        engine::UIInput::PointerUp(p, id);
    }
    engine::Canvas* canvas = nullptr;
};

inline engine::ui::Placement Box(float x, float y, float w, float h) {
    // Lower-left anchored box at (x, y) of size (w, h), in canvas units.
    return engine::ui::Placement::At({0, 0}, {x, y}, {w, h});
}

}  // namespace enginetest
