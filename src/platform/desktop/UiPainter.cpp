#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/ui/UI.h"

namespace engine::desktop {
namespace {

ImU32 ToImColor(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool HasCanvasAbove(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return true;
    return false;
}

// Where a clockwise sweep from the bottom of the unit square, at `degrees`, meets its edge.
Vector2 RadialEdgePoint(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d{-std::sin(a), -std::cos(a)};
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * t, 0.5f + d.y * t};
}

}  // namespace

Color UiPainter::ButtonTint(Color base, bool interactable, bool pressed) {
    if (!interactable)
        return Multiply(base, {0.78f, 0.78f, 0.78f, 0.5f});
    if (pressed)
        return Multiply(base, {0.78f, 0.78f, 0.78f, 1.0f});
    return base;
}

void UiPainter::Paint(ImDrawList& list, float screenHeight, float pixelToPoint) {
    list_ = &list;
    screenH_ = screenHeight;
    toPoint_ = pixelToPoint;
    canvases_.clear();
    for (GameObject* go : Engine::Get().sceneObjects()) {
        if (!go->alive() || go->state().destroyRequested || !go->activeInHierarchy())
            continue;
        Canvas* canvas = go->GetComponent<Canvas>();
        if (canvas && canvas->enabled() && !HasCanvasAbove(*go))
            canvases_.push_back(canvas);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases_) {
        PaintObject(canvas->gameObject(), canvas->scaleFactor());
    }
    static int sweep = 0;
    if (++sweep % 600 == 0)
        textures_.Sweep();
}

void UiPainter::PaintObject(GameObject& go, float scale) {
    if (!go.activeSelf())
        return;
    const Button* button = nullptr;
    const Dropdown* dropdown = nullptr;
    for (const auto& c : go.components()) {
        if (!button)
            button = dynamic_cast<const Button*>(c.get());
        if (!dropdown)
            dropdown = dynamic_cast<const Dropdown*>(c.get());
    }
    for (const auto& c : go.components()) {
        if (!c->enabled())
            continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            Color color = image->color;
            if (button && button->enabled())
                color = ButtonTint(color, button->interactable, button->pressed());
            else if (dropdown && dropdown->enabled())
                color = ButtonTint(color, dropdown->interactable, false);
            PaintImage(*image, color);
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            PaintText(*text, scale);
        }
    }
    for (Transform* child : go.transform().children())
        PaintObject(child->gameObject(), scale);
}

void UiPainter::FillPolygon(const Vector2* uv, int count, const Vector2 corners[4], Color color,
                            unsigned texture, Vector2 uvMin, Vector2 uvMax) {
    if (count < 3 || color.a <= 0.0f)
        return;
    ImTextureID tex = texture ? reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture))
                              : ImGui::GetIO().Fonts->TexID;
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    ImU32 col = ToImColor(color);
    Vector2 c0 = corners[0], up = corners[1] - corners[0], right = corners[3] - corners[0];
    list_->PushTextureID(tex);
    list_->PrimReserve((count - 2) * 3, count);
    ImDrawIdx base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        Vector2 p = c0 + right * uv[i].x + up * uv[i].y;
        ImVec2 pos{p.x * toPoint_, (screenH_ - p.y) * toPoint_};
        ImVec2 t = texture ? ImVec2{uvMin.x + (uvMax.x - uvMin.x) * uv[i].x,
                                    1.0f - (uvMin.y + (uvMax.y - uvMin.y) * uv[i].y)}
                           : white;
        list_->PrimWriteVtx(pos, t, col);
    }
    for (int i = 1; i + 1 < count; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    list_->PopTextureID();
}

void UiPainter::PaintImage(const Image& image, Color color) {
    const RectTransform* rt = image.gameObject().GetComponent<RectTransform>();
    if (!rt || color.a <= 0.0f)
        return;
    Vector2 corners[4];
    rt->GetWorldCorners(corners);
    unsigned tex = textures_.Get(image.sprite);

    if (image.preserveAspect && image.sprite && !image.sprite->empty()) {
        // Shrink the drawn rectangle to the picture's aspect, centred.
        float w = (corners[3] - corners[0]).magnitude(), h = (corners[1] - corners[0]).magnitude();
        float pic = static_cast<float>(image.sprite->width) / image.sprite->height;
        if (w > 0 && h > 0) {
            float sx = 1, sy = 1;
            if (w / h > pic)
                sx = pic * h / w;
            else
                sy = w / (pic * h);
            Vector2 c = (corners[0] + corners[2]) * 0.5f;
            for (auto& p : corners)
                p = c + Vector2{(p.x - c.x) * sx, (p.y - c.y) * sy};
        }
    }

    float fill = image.type == Image::Type::Filled ? Mathf::Clamp01(image.fillAmount) : 1.0f;
    if (fill <= 0.0f)
        return;
    Vector2 poly[8];
    int n = 0;
    if (image.type != Image::Type::Filled || fill >= 1.0f ||
        image.fillMethod == Image::FillMethod::Horizontal) {
        poly[n++] = {0, 0}, poly[n++] = {0, 1}, poly[n++] = {fill, 1}, poly[n++] = {fill, 0};
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        poly[n++] = {0, 0}, poly[n++] = {0, fill}, poly[n++] = {1, fill}, poly[n++] = {1, 0};
    } else {  // radial, clockwise from the bottom
        float end = fill * 360.0f;
        poly[n++] = {0.5f, 0.5f};
        poly[n++] = {0.5f, 0.0f};
        const float cornerAngles[4] = {45, 135, 225, 315};
        const Vector2 cornerPoints[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i)
            if (cornerAngles[i] < end)
                poly[n++] = cornerPoints[i];
        poly[n++] = RadialEdgePoint(end);
    }
    FillPolygon(poly, n, corners, color, tex, {0, 0}, {1, 1});
}

void UiPainter::PaintText(const Text& text, float scale) {
    const std::string& s = text.text();
    const RectTransform* rt = text.gameObject().GetComponent<RectTransform>();
    if (s.empty() || !rt || text.color.a <= 0.0f)
        return;
    RectTransform::Rect r = rt->screenRect();
    float px = std::max(1.0f, text.fontSize * scale) * toPoint_;
    ImFont* font = layer_.FontFor(px, text.bold);
    float left = r.x * toPoint_, top = (screenH_ - r.y - r.h) * toPoint_;
    float width = r.w * toPoint_, height = r.h * toPoint_;
    int align = static_cast<int>(text.alignment);
    int col = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    ImU32 color = ToImColor(text.color);

    // Lay out wrapped lines first to place the block vertically.
    const char* begin = s.c_str();
    const char* end = begin + s.size();
    float lineH = px * 1.15f;
    int lines = 0;
    for (const char* p = begin; p < end;) {
        const char* e =
            width > 0 ? font->CalcWordWrapPositionA(px / font->FontSize, p, end, width) : end;
        if (e == p)
            e = p + 1;
        const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(e - p)));
        p = nl ? nl + 1 : e;
        while (!nl && p < end && *p == ' ')
            ++p;
        ++lines;
    }
    float blockH = lines * lineH;
    float y = row == 0 ? top : (row == 1 ? top + (height - blockH) * 0.5f : top + height - blockH);
    for (const char* p = begin; p < end;) {
        const char* e =
            width > 0 ? font->CalcWordWrapPositionA(px / font->FontSize, p, end, width) : end;
        if (e == p)
            e = p + 1;
        const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(e - p)));
        const char* lineEnd = nl ? nl : e;
        float w = font->CalcTextSizeA(px, FLT_MAX, 0, p, lineEnd).x;
        float x = col == 0 ? left : (col == 1 ? left + (width - w) * 0.5f : left + width - w);
        list_->AddText(font, px, {x, y}, color, p, lineEnd);
        y += lineH;
        p = nl ? nl + 1 : e;
        while (!nl && p < end && *p == ' ')
            ++p;
    }
}

}  // namespace engine::desktop
