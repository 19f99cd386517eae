/*
 * Gives drawing tests a display, a fresh engine and a window, and turns drawn frames into pixels
 * they can check. The X server is shared through static members, while the engine, render settings
 * and window are renewed around each test. A test must call OpenFrontend before DrawFrame; it
 * builds its scene with Box and MakeCamera and samples the returned picture with At.
 */
#include "DesktopFixture.h"

#include <cstdlib>

#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"

namespace desktoptest {

using namespace engine;

XvfbServer* DesktopTest::xvfb_ = nullptr;
std::string DesktopTest::xvfbError_;

// A failed start leaves xvfb_ null and the reason in xvfbError_, so that SetUp can report it in
// each test.
void DesktopTest::SetUpTestSuite() {
    if (!XvfbServer::Available() || xvfb_)
        return;
    xvfb_ = new XvfbServer();
    if (!xvfb_->Start(xvfbError_)) {
        delete xvfb_;
        xvfb_ = nullptr;
    }
}

void DesktopTest::TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
}

// Without Xvfb the test is skipped, but an installed server that did not start fails it.
void DesktopTest::SetUp() {
    if (!XvfbServer::Available())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(xvfb_, nullptr) << xvfbError_;
    Engine::Reset();
    RenderSettings::Reset();
}

// The window closes while the engine's state still stands. frontend_ is null when SetUp skipped or
// the test opened no window.
void DesktopTest::TearDown() {
    if (frontend_)
        frontend_->Close();
    frontend_.reset();
    Engine::Reset();
}

// A failed ASSERT returns from this helper alone; the caller goes on unless it checks
// HasFatalFailure.
void DesktopTest::OpenFrontend(int width, int height) {
    frontend_ = std::make_unique<desktop::Frontend>();
    desktop::FrontendOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.resizable = false;
    o.window.vsync = false;
    o.audio = false;
    ASSERT_TRUE(frontend_->Open(o));
}

desktop::Pixels DesktopTest::DrawFrame(double dt) {
    frontend_->PumpEvents();
    frontend_->Frame(dt);
    desktop::Pixels p = frontend_->Capture();
    frontend_->Present();
    // REDLINE_TEST_PICTURES=DIR keeps every drawn frame for a look when a test fails.
    if (const char* dir = std::getenv("REDLINE_TEST_PICTURES")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Counts over the whole process, so several frames of one test get distinct names in
        // drawing order.
        static int n = 0;
        desktop::SavePng(
            p, std::string(dir) + "/" + info->name() + "_" + std::to_string(++n) + ".png");
    }
    return p;
}

Rgb DesktopTest::At(const desktop::Pixels& p, float fx, float fy) {
    // Clamping lets fx or fy be 1: at width 320, 1.0 gives column 320, brought back to 319.
    int x = std::min(p.width - 1, std::max(0, static_cast<int>(fx * p.width)));
    int y = std::min(p.height - 1, std::max(0, static_cast<int>(fy * p.height)));
    const std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

MeshPtr DesktopTest::BoxMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face has its own four corners, 24 in all, because a shared corner could not hold three
    // normals.
    for (const Vector3& f : n) {
        // Two axes across the face.
        Vector3 u = std::fabs(f.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // u is perpendicular to f, and u x v gives back f, so every face winds the same way about
        // its outward normal.
        Vector3 v = Vector3::Cross(f, u);
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (int i = 0; i < 4; ++i) {
            float a = (i == 0 || i == 3) ? -0.5f : 0.5f, b = (i < 2) ? -0.5f : 0.5f;
            mesh->positions.push_back(f * 0.5f + u * a + v * b);
            mesh->normals.push_back(f);
        }
        mesh->indices.insert(mesh->indices.end(),
                             {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

GameObject* DesktopTest::Box(const std::string& name, Vector3 p, Vector3 s, Color color,
                             Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition(p);
    // The mesh spans -0.5 to 0.5 on each axis, so the scale is the box's size in its parent's
    // space.
    go->transform().localScale(s);
    go->AddComponent<MeshRenderer>(BoxMesh(), std::make_shared<Material>(name, color));
    return go;
}

Camera* DesktopTest::MakeCamera(const std::string& name, Vector3 p, Vector3 euler,
                                Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition(p);
    go->transform().localEulerAngles(euler);
    return go->AddComponent<Camera>();
}

}  // namespace desktoptest
