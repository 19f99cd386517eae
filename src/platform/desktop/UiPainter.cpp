/*
 * Converts the frame's UI items, then the immediate-mode GUI commands, into triangles and text in
 * an ImGui draw list. Shapes are built as convex fans in a unit square with y up, and one routine
 * maps them onto the item's corners, flips y and scales pixels to points. To save draw calls,
 * unclipped pictures and texts are gathered into groups on two splitter channels, pictures below
 * texts; a group ends wherever that reordering could change the result. The list, screen height
 * and scale are stored at the start of a paint, and the helpers that draw rely on them.
 */
#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/desktop/ImGuiLayer.h"
#include "platform/ui/ImGuiPass.h"
#include "platform/ui/UI.h"

namespace engine::desktop {
namespace {

// Channels are clamped before rounding, so values above 1 saturate and cannot spill into a
// neighbouring byte; 0.5 becomes 128.
ImU32 ToImColor(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a ray from the square's centre in direction d meets the unit square's edge.
Vector2 EdgePoint(Vector2 d) {
    // Scales d so that its larger component becomes 0.5: the diagonal (0.7, -0.7) lands on the
    // corner (1, 0). d must not be the zero vector.
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * t, 0.5f + d.y * t};
}

}  // namespace

const TexturePtr& UiPainter::WhitePixel() {
    // The painter holds the only lasting reference. The cache keeps just a weak one, so a
    // temporary picture here would be uploaded again and again.
    if (!white_) {
        white_ = std::make_shared<Texture>(1, 1);
        std::fill(white_->pixels.begin(), white_->pixels.end(), std::uint8_t{255});
        white_->name = "white";
    }
    return white_;
}

// Builds the pie as centre, start point, the square's corners passed on the way, and end point: 3
// to 7 points. Example: fill 0.25 from origin 0, counter-clockwise, gives (0.5, 0.5), (0.5, 0),
// the corner (1, 0) and (1, 0.5). A fill of 0 makes start and end coincide, so the fan has no
// area.
int UiPainter::RadialFan(float fill, int origin, bool clockwise, Vector2 out[8]) {
    fill = Mathf::Clamp01(fill);
    const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // The double modulo brings negative origins into range too: -1 becomes 3.
    Vector2 s = starts[((origin % 4) + 4) % 4];
    float sign = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns by negative angles
    auto dir = [&](float degrees) {
        float a = sign * degrees * Mathf::Deg2Rad, c = std::cos(a), n = std::sin(a);
        return Vector2{s.x * c - s.y * n, s.x * n + s.y * c};
    };
    float end = fill * 360.0f;
    int count = 0;
    out[count++] = {0.5f, 0.5f};
    out[count++] = EdgePoint(s);
    // The square's corners lie at 45, 135, 225 and 315 degrees from any edge midpoint.
    for (float cornerAngle : {45.0f, 135.0f, 225.0f, 315.0f})
        if (cornerAngle < end)
            out[count++] = EdgePoint(dir(cornerAngle));
    out[count++] = EdgePoint(dir(end));
    return count;
}

// Cuts a rounded rectangle into up to seven convex pieces, four corners and three bands, in
// unit-square coordinates. Width, height and radius must share one unit, because only their ratios
// enter the result.
int UiPainter::RoundedPieces(float width, float height, float radius,
                             Vector2 out[kRoundPieces][kPieceMax], int counts[kRoundPieces]) {
    int n = 0;
    auto add = [&](std::initializer_list<Vector2> points) {
        // Twice the signed area: a piece squeezed to a line or a point draws nothing.
        float area = 0;
        const Vector2* p = points.begin();
        const int count = static_cast<int>(points.size());
        for (int i = 0; i < count; ++i) {
            const Vector2 a = p[i], b = p[(i + 1) % count];
            area += a.x * b.y - b.x * a.y;
        }
        // The pieces are listed counter-clockwise, so a real one has positive area. For 100 x 40
        // with radius 20 the two side bands have no height and are dropped here.
        if (area <= 0)
            return;
        std::copy(points.begin(), points.end(), out[n]);
        counts[n++] = count;
    };
    if (width <= 0 || height <= 0 || radius <= 0) {
        add({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        return n;
    }
    // Limiting the radius to half the shorter side keeps opposite corners from overlapping; a huge
    // radius thus gives a capsule or a circle.
    radius = std::min({radius, width * 0.5f, height * 0.5f});
    const float rx = radius / width, ry = radius / height;
    // Corner centres counter-clockwise from the lower right, each swept through its quarter
    // from quarter turn c - 1 to c. An arc's ends lie exactly on the lines through the centres,
    // so the pieces meeting there share their edges' lines.
    const Vector2 centres[4] = {{1 - rx, ry}, {1 - rx, 1 - ry}, {rx, 1 - ry}, {rx, ry}};
    const Vector2 axes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Vector2 arcs[4][kRoundSteps + 1];
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kRoundSteps; ++s) {
            // The end points take exact axis directions, since cos and sin of a quarter turn carry
            // rounding errors that could open hairline gaps between pieces.
            Vector2 d = s == 0 ? axes[(c + 3) % 4] : axes[c];
            if (s > 0 && s < kRoundSteps) {
                // For corner 0, step 2 of 4 is -90 + 45 = -45 degrees, the middle of the lower
                // right arc.
                const float a = (90.0f * static_cast<float>(c - 1) +
                                 90.0f * static_cast<float>(s) / kRoundSteps) *
                                Mathf::Deg2Rad;
                d = {std::cos(a), std::sin(a)};
            }
            arcs[c][s] = {centres[c].x + d.x * rx, centres[c].y + d.y * ry};
        }
    static_assert(kRoundSteps == 4, "a corner's piece names the five points of its arc");
    for (int c = 0; c < 4; ++c) {
        const Vector2* a = arcs[c];
        add({centres[c], a[0], a[1], a[2], a[3], a[4]});
    }
    constexpr int e = kRoundSteps;
    if (width >= height) {  // a band the full height between the corners, a side band each side
        add({arcs[3][e], arcs[0][0], arcs[1][e], arcs[2][0]});
        add({centres[0], arcs[0][e], arcs[1][0], centres[1]});
        add({centres[2], arcs[2][e], arcs[3][0], centres[3]});
    } else {  // the full width between the corners, a band above and below
        add({arcs[0][e], arcs[1][0], arcs[2][e], arcs[3][0]});
        add({centres[1], arcs[1][e], arcs[2][0], centres[2]});
        add({centres[3], arcs[3][e], arcs[0][0], centres[0]});
    }
    return n;
}

void UiPainter::Paint(ImDrawList& list, float screenHeight, float pixelToPoint) {
    list_ = &list;
    screenH_ = screenHeight;
    toPoint_ = pixelToPoint;
    CollectUIDrawList(items_);
    for (const UIDrawItem& item : items_) {
        if (item.clipped) {  // under a RectMask2D: a scissor box in points, top-left origin
            // Whatever was gathered earlier must be merged first, so that it stays beneath this
            // item; clipped items are drawn in plain order, outside a group.
            CloseGroup();
            const auto& c = item.clipRect;
            // UI y runs up and list y runs down, so the rectangle's upper edge gives the box's
            // minimum. With a height of 600, a scale of 1, y 100 and h 50, the box spans 450 to
            // 500.
            list.PushClipRect({c.x * toPoint_, (screenH_ - c.y - c.h) * toPoint_},
                              {(c.x + c.w) * toPoint_, (screenH_ - c.y) * toPoint_}, true);
            if (item.image())
                PaintImage(item);
            else if (const Text* text = item.text())
                PaintText(*text, item);
            list.PopClipRect();
        } else if (const Text* text = item.text()) {
            OpenGroup(1);
            // The splitter divides commands and indices but not vertices, so the vertices added
            // from here on are exactly this text's, and their box shows where its glyphs really
            // lie.
            const int first = list.VtxBuffer.Size;
            PaintText(*text, item);
            Bounds b{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (int i = first; i < list.VtxBuffer.Size; ++i) {
                const ImVec2 p = list.VtxBuffer[i].pos;
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x),
                     std::max(b.y1, p.y)};
            }
            // Text that emitted no vertices leaves the box inverted and has nothing a picture
            // could cover.
            if (b.x0 <= b.x1)
                groupTexts_.push_back(b);
        } else if (item.image()) {
            // The group's pictures are drawn before its texts: a picture that meets one of
            // them starts a new group, so it still covers that text.
            Bounds b{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (const Vector2& c : item.corners) {
                const float x = c.x * toPoint_, y = (screenH_ - c.y) * toPoint_;
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
            }
            // Boxes count as meeting when less than or exactly one point apart, which leaves a
            // margin around the glyph quads.
            for (const Bounds& t : groupTexts_)
                if (b.x0 <= t.x1 + 1 && t.x0 <= b.x1 + 1 && b.y0 <= t.y1 + 1 && t.y0 <= b.y1 + 1) {
                    CloseGroup();
                    break;
                }
            OpenGroup(0);
            PaintImage(item);
        }
    }
    CloseGroup();
    // The GUI goes in after the last group is merged, so it lies above all the UI items.
    PaintGui();
    // Looking for dead textures walks the whole cache, so it is done once in 600 paints.
    if (++frame_ % 600 == 0)
        textures_.Sweep();
}

void UiPainter::OpenGroup(int channel) {
    if (!groupOpen_) {
        // Both channels are created on the group's first item; later calls only switch between
        // them.
        splitter_.Split(list_, 2);
        groupOpen_ = true;
    }
    splitter_.SetCurrentChannel(list_, channel);
}

void UiPainter::CloseGroup() {
    if (!groupOpen_)
        return;
    // Merging appends the text channel's commands after the picture channel's, which is what puts
    // texts on top. The recorded text boxes matter only within one group, so they go with it.
    splitter_.Merge(list_);
    groupOpen_ = false;
    groupTexts_.clear();
}

// Draws a convex polygon given in unit coordinates. corners[0] is the origin, corners[1] the end
// of the y axis and corners[3] the end of the x axis, so turned and skewed quads work as well.
// Fewer than three points, such as an empty clip result, draw nothing.
void UiPainter::FillFan(const Vector2* unit, int count, const Vector2 corners[4], Color color,
                        const TextureCache::Placed* picture, Vector2 uvMin, Vector2 uvMax) {
    if (count < 3 || color.a <= 0.0f)
        return;
    ImGuiIO& io = ImGui::GetIO();
    // Plain colour is the middle of a white picture placed in the atlas with the other
    // pictures, so a plate and the icon on it go in one draw call.
    const TextureCache::Placed white =
        picture ? TextureCache::Placed{} : textures_.Get(WhitePixel());
    const TextureCache::Placed& tex = picture ? *picture : white;
    // If no texture could be had, the font atlas and its white texel stand in, so plain colour
    // still draws.
    ImTextureID id = tex.id ? reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex.id))
                            : io.Fonts->TexID;
    ImVec2 plain = io.Fonts->TexUvWhitePixel;
    if (tex.id) {
        const Vector2 middle = tex.Map({0.5f, 0.5f});
        plain = {middle.x, middle.y};
    }
    ImU32 col = ToImColor(color);
    Vector2 c0 = corners[0], up = corners[1] - corners[0], right = corners[3] - corners[0];
    list_->PushTextureID(id);
    // The reservation must match the writes below exactly: a fan of 4 points takes 4 vertices and
    // (4 - 2) * 3 = 6 indices.
    list_->PrimReserve((count - 2) * 3, count);
    // Read only after PrimReserve, which can start a new vertex offset and set this index back to
    // zero.
    auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        Vector2 p = c0 + right * unit[i].x + up * unit[i].y;
        // Texture v runs down from the picture's top row; unit v runs up.
        ImVec2 t = plain;
        if (picture) {
            const Vector2 uv = picture->Map({uvMin.x + (uvMax.x - uvMin.x) * unit[i].x,
                                             uvMin.y + (uvMax.y - uvMin.y) * (1.0f - unit[i].y)});
            t = {uv.x, uv.y};
        }
        list_->PrimWriteVtx({p.x * toPoint_, (screenH_ - p.y) * toPoint_}, t, col);
    }
    for (int i = 1; i + 1 < count; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    list_->PopTextureID();
}

// Clips a convex polygon of 3 to 8 points against the triangle's edges one after another, each
// pass feeding the next. Returns the number of points written to out, or 0 when the triangle is
// flat or nothing is left.
int UiPainter::ClipToTriangle(const Vector2* polygon, int count, Vector2 a, Vector2 b, Vector2 c,
                              Vector2 out[kClipMax]) {
    auto cross = [](Vector2 o, Vector2 p, Vector2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const float winding = cross(a, b, c);
    if (winding == 0.0f || count < 3 || count > 8)
        return 0;
    // Multiplying by the winding's sign makes the inner side non-negative for both orientations,
    // so clockwise and counter-clockwise sweeps share this code.
    const float sign = winding > 0 ? 1.0f : -1.0f;
    Vector2 buffers[2][kClipMax];
    const Vector2* in = polygon;
    int n = count;
    const Vector2 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (int e = 0; e < 3; ++e) {
        // The last pass writes straight into out; the earlier ones use separate buffers, so no
        // pass overwrites the points it is reading.
        Vector2* dst = e == 2 ? out : buffers[e];
        const Vector2 p0 = edges[e][0], p1 = edges[e][1];
        int m = 0;
        // One step can add two points, hence the check for room for both.
        for (int i = 0; i < n && m + 2 <= kClipMax; ++i) {
            const Vector2 s = in[i], t = in[(i + 1) % n];
            const float ds = sign * cross(p0, p1, s), dt = sign * cross(p0, p1, t);
            if (ds >= 0)
                dst[m++] = s;
            // The edge crosses the line where the distance reaches zero: ds = 3 and dt = -1 put
            // the new point 3/4 of the way from s to t.
            if ((ds >= 0) != (dt >= 0))
                dst[m++] = s + (t - s) * (ds / (ds - dt));
        }
        if (m < 3)
            return 0;
        in = dst;
        n = m;
    }
    return n;
}

void UiPainter::PaintParts(const TextureCache::Placed& picture, const ImageQuad& q,
                           const Image& image, Color color) {
    // The divisions below need a positive span in both directions.
    const Vector2 span = q.uvMax - q.uvMin;
    if (span.x <= 0 || span.y <= 0)
        return;
    Vector2 sweep[8];
    const int swept =
        q.radial ? RadialFan(image.fill(), image.fillOrigin, image.fillClockwise, sweep) : 0;
    for (const UvRect& r : picture.parts) {
        // The picture's texture coordinates (v down) in the quad's unit square (y up).
        const float x0 = std::max((r.u0 - q.uvMin.x) / span.x, 0.0f);
        const float x1 = std::min((r.u1 - q.uvMin.x) / span.x, 1.0f);
        // The flip swaps the roles of v0 and v1: with the full uv range, a part from v 0.25 to 0.5
        // covers y 0.5 to 0.75.
        const float y0 = std::max(1.0f - (r.v1 - q.uvMin.y) / span.y, 0.0f);
        const float y1 = std::min(1.0f - (r.v0 - q.uvMin.y) / span.y, 1.0f);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const Vector2 rect[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        if (!q.radial) {
            FillFan(rect, 4, q.corners, color, &picture, q.uvMin, q.uvMax);
            continue;
        }
        // A sweep of more than half a turn is not convex as a whole, so the part is clipped
        // against each of its triangles separately.
        for (int i = 1; i + 1 < swept; ++i) {
            Vector2 piece[kClipMax];
            const int n = ClipToTriangle(rect, 4, sweep[0], sweep[i], sweep[i + 1], piece);
            FillFan(piece, n, q.corners, color, &picture, q.uvMin, q.uvMax);
        }
    }
}

// Picks one of three routes: a picture without rounding paints its visible parts, a full
// non-radial rounded image goes out as convex pieces, and what remains becomes a single fan.
// Without a texture the last two use flat colour.
void UiPainter::PaintImage(const UIDrawItem& item) {
    const Image& image = *item.image();
    ImageQuad q = ComputeImageQuad(item);
    if (q.empty || item.color.a <= 0.0f)
        return;
    const TextureCache::Placed tex = textures_.Get(image.sprite);
    if (tex.id && image.cornerRadius <= 0) {
        // Only where the picture shows: a ring costs its band, a needle its own pixels, not
        // the square around them (the software rasteriser blends every pixel a quad covers).
        PaintParts(tex, q, image, item.color);
        return;
    }
    if (image.cornerRadius > 0 && !q.radial && image.fill() >= 1.0f) {
        // Measured along the quad's own edges, so a turned image keeps its true size and circular
        // corners.
        const float w = (q.corners[3] - q.corners[0]).magnitude();
        const float h = (q.corners[1] - q.corners[0]).magnitude();
        Vector2 pieces[kRoundPieces][kPieceMax];
        int counts[kRoundPieces];
        const int n = RoundedPieces(w, h, image.cornerRadius * item.canvasScale, pieces, counts);
        for (int i = 0; i < n; ++i)
            FillFan(pieces[i], counts[i], q.corners, item.color, tex.id ? &tex : nullptr, q.uvMin,
                    q.uvMax);
        return;
    }
    Vector2 fan[8];
    int n = 0;
    if (q.radial) {
        n = RadialFan(image.fill(), image.fillOrigin, image.fillClockwise, fan);
    } else {
        fan[n++] = {0, 0}, fan[n++] = {0, 1}, fan[n++] = {1, 1}, fan[n++] = {1, 0};
    }
    FillFan(fan, n, q.corners, item.color, tex.id ? &tex : nullptr, q.uvMin, q.uvMax);
}

// Lays out and draws text in a box given in points, in two passes over the same line splitter: one
// counts lines to place the block, the other draws them. The splitting must agree in both, or the
// vertical alignment would be off.
void UiPainter::TextInBox(const char* s, const char* end, float left, float top, float width,
                          float height, float px, bool bold, int align, Color color) {
    ImFont* font = layer_.FontFor(px, bold);
    // For example, 4 gives column 1 and row 1, the middle of the box.
    const int col = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float scale = px / font->FontSize;
    const float lineH = px * 1.15f;
    // Splits the next line (at a newline, or where it wraps); returns where the next starts.
    auto nextLine = [&](const char* p, const char*& lineEnd) {
        const char* e = width > 0 ? font->CalcWordWrapPositionA(scale, p, end, width) : end;
        // In a box too narrow for one character the wrap position can equal p; without a forced
        // step the loops below would never end.
        if (e == p)
            e = p + 1;
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(e - p)));
        lineEnd = nl ? nl : e;
        const char* next = nl ? nl + 1 : e;
        // Spaces are skipped only after a wrap; after a real newline they are kept as indentation.
        while (!nl && next < end && *next == ' ')
            ++next;
        return next;
    };
    int lines = 0;
    for (const char* p = s; p < end; ++lines) {
        const char* lineEnd;
        p = nextLine(p, lineEnd);
    }
    float blockH = static_cast<float>(lines) * lineH;
    // Three lines at px 20 are 3 * 23 = 69 high; in a box of 100, the middle row starts 15.5 below
    // the top.
    float y = row == 0 ? top : (row == 1 ? top + (height - blockH) * 0.5f : top + height - blockH);
    ImU32 c = ToImColor(color);
    for (const char* p = s; p < end;) {
        const char* lineEnd;
        const char* next = nextLine(p, lineEnd);
        float w = font->CalcTextSizeA(px, FLT_MAX, 0, p, lineEnd).x;
        float x = col == 0 ? left : (col == 1 ? left + (width - w) * 0.5f : left + width - w);
        list_->AddText(font, px, {x, y}, c, p, lineEnd);
        y += lineH;
        p = next;
    }
}

void UiPainter::PaintText(const Text& text, const UIDrawItem& item) {
    const std::string& s = text.text();
    if (s.empty() || item.color.a <= 0.0f)
        return;
    // Texts are laid out in the axis-aligned box around their (possibly turned) rectangle.
    float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
    for (const Vector2& c : item.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The size is held to at least one pixel before the change to points, so a tiny canvas scale
    // cannot give a zero font size.
    float px = std::max(1.0f, static_cast<float>(text.fontSize) * item.canvasScale) * toPoint_;
    TextInBox(s.c_str(), s.c_str() + s.size(), minX * toPoint_, (screenH_ - maxY) * toPoint_,
              (maxX - minX) * toPoint_, (maxY - minY) * toPoint_, px, text.bold,
              static_cast<int>(text.alignment), item.color);
}

void UiPainter::PaintGui() {
    // Immediate-mode commands are in GUI pixels: top-left origin, y down.
    for (const GUI::DrawCommand& cmd : GUI::drawList()) {
        const Rect& r = cmd.rect;
        // The corners are turned to y up because FillFan turns them back, and they follow its
        // order: lower left, upper left, upper right, lower right.
        Vector2 corners[4] = {{r.x, screenH_ - r.yMax()},
                              {r.x, screenH_ - r.y},
                              {r.xMax(), screenH_ - r.y},
                              {r.xMax(), screenH_ - r.yMax()}};
        const Vector2 quad[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        Color tint = cmd.hot ? Multiply(cmd.color, {0.78f, 0.78f, 0.78f, 1}) : cmd.color;
        if (cmd.texture) {
            const TextureCache::Placed tex = textures_.Get(cmd.texture);
            FillFan(quad, 4, corners, tint, tex.id ? &tex : nullptr, {0, 0}, {1, 1});
        } else if (cmd.kind == GUI::DrawCommand::Kind::Button) {
            // The dark plate is tinted by the command's colour and is drawn only for buttons
            // without a texture; other untextured commands show just their text.
            FillFan(quad, 4, corners, Multiply(tint, {0.25f, 0.25f, 0.28f, 0.85f}), nullptr, {0, 0},
                    {1, 1});
        }
        if (!cmd.text.empty()) {
            bool button = cmd.kind == GUI::DrawCommand::Kind::Button;
            Color textColor = button ? Color::white() : cmd.color;
            // A 40 pixel high rectangle gets 18 pixel text, one of 100 stops at 28, and a very low
            // one still gets 10.
            float px = std::clamp(r.height * 0.45f, 10.0f, 28.0f);
            // Button labels are centred with alignment 4; other text starts at the upper left.
            TextInBox(cmd.text.c_str(), cmd.text.c_str() + cmd.text.size(), r.x * toPoint_,
                      r.y * toPoint_, r.width * toPoint_, r.height * toPoint_, px * toPoint_, false,
                      button ? 4 : 0, textColor);
        }
    }
}

}  // namespace engine::desktop
