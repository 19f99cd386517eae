/*
 * Fills the roadside of one 100-unit road segment with fields, farms and hills, with desert rocks
 * and mesas, or with a lit city street, depending on the map. AddSegmentScenery picks one of three
 * variants from the segment's index and asks MeshesFor for its meshes; the first request builds
 * them, later ones reuse the cached result. A builder seeds its own Dice from map and variant and
 * passes it by reference through the helpers, so an extra draw anywhere shifts whatever is drawn
 * after it. Geometry is written in segment space, z 0 to 100, and mirrored by a `side` of -1 or 1.
 */
#include "content/Scenery.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "content/MeshBuilder.h"
#include "content/RoadLayout.h"
#include "content/TrafficParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using namespace content::road;

// The ring's six segments take variants 0, 1, 2, 0, 1, 2. Six is a multiple of three, so
// neighbours also differ where the ring wraps from segment 5 to segment 0.
constexpr int kVariants = 3;
// The fields end and the plain ground begins at this x. Both Field and Ground use it, which keeps
// them from overlapping or leaving a gap.
constexpr float kFieldsOuter = 47.0f;

// The scenery's own random sequence: the race's random state must not see the scenery.
class Dice {
  public:
    // Spreads neighbouring seeds such as 100 and 101 far apart. The state must not become zero:
    // the xor steps in Range would keep it there and Range would return `lo` from then on.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    // Advances the state by one xorshift step and maps it onto 100000 even steps from `lo`,
    // stopping one step short of `hi`.
    float Range(float lo, float hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * static_cast<float>(state_ % 100000u) / 100000.0f;
    }
    // Uses up one draw whatever `p` is, so changing a probability does not by itself shift the
    // draws that follow.
    bool Chance(float p) { return Range(0, 1) < p; }

  private:
    std::uint32_t state_;
};

// Factors above 1 brighten; nothing is clamped here.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f};
}

struct SceneryMeshes {
    engine::MeshPtr lit;     // vertex-coloured, under a white material
    engine::MeshPtr lights;  // windows and lamp heads, under an emissive material (may be null)
    engine::MeshPtr neon;    // signs on the night map (may be null)
};

// Flat ground from `inner` to the horizon on both sides, over z0 .. z1. Nothing else lies under
// it: with a software renderer every covered pixel drawn twice costs.
void Ground(MeshBuilder& b, Color color, float inner, float z0 = 0, float z1 = kSegmentLength,
            float outer = kGroundOuter) {
    // The mirrored side reverses the corner order, so the quad's last argument, a point far below
    // the ground, is what makes it face up on both sides. The height of -0.03 matches the road's
    // verges.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * inner, x1 = side * outer;
        b.Quad({x0, -0.03f, z0}, {x1, -0.03f, z0}, {x1, -0.03f, z1}, {x0, -0.03f, z1}, color,
               {0, -10, 50});
    }
}

// ---- countryside ----------------------------------------------------------------------------

void Tree(MeshBuilder& b, Dice& d, Vector3 at) {
    // One factor scales trunk and crown together. The crown starts below the trunk's top at 2.0 *
    // s (1.4 * s for a pine, 1.8 * s for a broadleaf), so no gap shows between them.
    const float s = d.Range(0.8f, 1.3f);
    b.Box({0.45f * s, 2.0f * s, 0.45f * s}, at + Vector3(0, 1.0f * s, 0), {0.35f, 0.23f, 0.13f});
    if (d.Chance(0.5f)) {  // a pine
        const Color c = Shade({0.13f, 0.36f, 0.16f}, d.Range(0.85f, 1.1f));
        b.Cone(at + Vector3(0, 1.4f * s, 0), 2.0f * s, 0, 3.5f * s, 6, c);
        b.Cone(at + Vector3(0, 3.2f * s, 0), 1.5f * s, 0, 3.0f * s, 6, Shade(c, 1.1f));
    } else {  // a broadleaf crown
        const Color c = Shade({0.24f, 0.50f, 0.18f}, d.Range(0.85f, 1.15f));
        b.Cone(at + Vector3(0, 1.8f * s, 0), 1.3f * s, 2.4f * s, 1.6f * s, 6, c);
        b.Cone(at + Vector3(0, 3.4f * s, 0), 2.4f * s, 0, 2.4f * s, 6, Shade(c, 1.12f));
    }
}

void Field(MeshBuilder& b, Dice& d, float side, float z0, float z1) {
    const Color kinds[] = {
        {0.86f, 0.74f, 0.32f}, {0.42f, 0.64f, 0.24f}, {0.50f, 0.38f, 0.22f}, {0.62f, 0.74f, 0.30f}};
    // The upper bound stays below 4 so that the truncated index is 0 to 3.
    const Color kind = kinds[static_cast<int>(d.Range(0, 3.99f))];
    const float x0 = side * kVergeOuter, x1 = side * kFieldsOuter;
    // Crop rows along the road as flat stripes of two shades: nothing drawn over anything.
    const float zm = (z0 + z1) * 0.5f, hz = (z1 - z0) * 0.5f;
    int row = 0;
    // Counts in absolute x so that one loop serves both sides: 12 to 47 in steps of 1.4 gives 25
    // rows. The 0.01 margin stops rounding in the repeated additions from adding a sliver as a
    // last row.
    for (float x = std::abs(x0); x < std::abs(x1) - 0.01f; x += 1.4f, ++row) {
        const float e = std::min(x + 1.4f, std::abs(x1));
        const float a = side * x, c = side * e;
        b.Quad({a, -0.03f, zm - hz}, {c, -0.03f, zm - hz}, {c, -0.03f, zm + hz},
               {a, -0.03f, zm + hz}, row % 2 ? Shade(kind, 0.84f) : kind, {0, -10, zm});
    }
}

void Fence(MeshBuilder& b, float x, float z0, float z1) {
    const Color wood{0.45f, 0.33f, 0.20f};
    // From 2 to 97 this sets 20 posts. The next segment's first post stands at 102, so the spacing
    // of 5 carries on across the joint, while the rails stop at 97.
    for (float z = z0; z <= z1; z += 5.0f)
        b.Box({0.15f, 1.2f, 0.15f}, {x, 0.6f, z}, wood);
    b.Box({0.08f, 0.12f, z1 - z0}, {x, 0.95f, (z0 + z1) * 0.5f}, wood);
    b.Box({0.08f, 0.12f, z1 - z0}, {x, 0.55f, (z0 + z1) * 0.5f}, wood);
}

void Barn(MeshBuilder& b, Vector3 at) {
    const Color red{0.62f, 0.13f, 0.10f}, roof{0.30f, 0.14f, 0.12f}, white{0.92f, 0.90f, 0.86f};
    b.Box({9, 5.5f, 14}, at + Vector3(0, 2.75f, 0), red);
    b.Gable(at + Vector3(0, 5.5f, 0), 5.0f, 7.4f, 3.5f, roof);
    // The white panel goes on the wall toward the road, chosen by the sign of at.x. The wall lies
    // at 4.5 and the panel reaches 4.57, so the two faces do not share a plane.
    b.Box({0.1f, 3.6f, 4.0f}, at + Vector3(-4.52f * (at.x > 0 ? 1 : -1), 1.8f, 0), white);
    b.Cone(at + Vector3(0, 0, 11), 2.2f, 2.2f, 11, 10, {0.72f, 0.80f, 0.88f});
    b.Cone(at + Vector3(0, 11, 11), 2.3f, 0, 1.8f, 10, {0.55f, 0.20f, 0.16f});
}

void FarmHouse(MeshBuilder& b, Vector3 at) {
    const Color wall{0.93f, 0.88f, 0.78f}, roof{0.55f, 0.24f, 0.16f}, window{0.25f, 0.32f, 0.42f};
    b.Box({7, 4.5f, 9}, at + Vector3(0, 2.25f, 0), wall);
    b.Gable(at + Vector3(0, 4.5f, 0), 4.0f, 5.0f, 3.0f, roof);
    // Windows and door go on the wall nearest the road, their centres 0.02 outside the wall plane
    // at 3.5 so that they stand clear of it.
    const float face = at.x > 0 ? -3.52f : 3.52f;
    for (float z : {-2.5f, 2.5f})
        for (float y : {1.4f, 3.3f})
            b.Box({0.08f, 1.0f, 1.2f}, at + Vector3(face, y, z), window);
    b.Box({0.08f, 2.0f, 1.1f}, at + Vector3(face, 1.0f, 0), {0.40f, 0.25f, 0.15f});
}

// The foot reaches 34 to either side of z, and z stays within 35 to 65, so a hill covers at most 1
// to 99 and never crosses into the next segment. Its base is sunk to -0.5, below the ground plane.
void Hill(MeshBuilder& b, Dice& d, float side, Color green) {
    const float x = side * d.Range(110, 190);
    const float z = d.Range(35, 65);
    const float h = d.Range(14, 34);
    b.Tapered({x, -0.5f, z}, {d.Range(45, 70), 34}, {d.Range(8, 20), 9}, h,
              Shade(green, d.Range(0.85f, 1.05f)));
}

SceneryMeshes Countryside(int variant) {
    Dice d(100 + variant);
    // Near things first, far ones last: the depth test then rejects most hidden pixels early.
    MeshBuilder b("CountrysideScenery"), far("CountrysideFar");
    b.OnlyFacesSeenFromTheRoad(true);
    far.OnlyFacesSeenFromTheRoad(true);
    const Color grass{0.30f, 0.52f, 0.24f};
    for (float side : {-1.0f, 1.0f}) {
        Fence(b, side * 10.5f, 2.0f, 97.0f);
        // Divides the side into two fields with a 3-unit strip between them for the hedge. With
        // split at 50 the ground runs grass 0 to 1, field to 48.5, grass to 51.5, field to 99,
        // grass to 100, so the pieces meet without overlapping.
        const float split = d.Range(35, 65);
        for (float z = d.Range(4, 20); z < 96; z += d.Range(18, 35))
            Tree(b, d, {side * d.Range(11.8f, 12.8f), 0, z});
        // A hedge of trees between the two fields.
        for (float x = 13.0f; x < 44.0f; x += d.Range(4.0f, 7.0f))
            Tree(b, d, {side * x, 0, split + d.Range(-0.6f, 0.6f)});
        Field(far, d, side, 1.0f, split - 1.5f);
        Field(far, d, side, split + 1.5f, 99.0f);
        // Grass between the fields and at the segment ends (one side at a time).
        for (auto [z0, z1] : {std::pair{0.0f, 1.0f}, std::pair{split - 1.5f, split + 1.5f},
                              std::pair{99.0f, kSegmentLength}}) {
            const float x0 = side * kVergeOuter, x1 = side * kFieldsOuter;
            far.Quad({x0, -0.03f, z0}, {x1, -0.03f, z0}, {x1, -0.03f, z1}, {x0, -0.03f, z1}, grass,
                     {0, -10, 50});
        }
        // A wood line at the far edge of the fields: distant trees need no trunks.
        for (float z = d.Range(3.5f, 6); z < 96; z += d.Range(6, 10))
            far.Cone({side * d.Range(48, 58), 0, z}, d.Range(2.2f, 3.0f), 0, d.Range(6, 9), 5,
                     Shade({0.16f, 0.38f, 0.17f}, d.Range(0.85f, 1.1f)));
        Hill(far, d, side, {0.28f, 0.50f, 0.22f});
    }
    // Each variant gets one farm building, placed between the verge at 12 and the fields' outer
    // edge at 47.
    if (variant == 1)
        Barn(b, {-30, 0, 40});
    if (variant == 2)
        FarmHouse(b, {28, 0, 65});
    if (variant == 0)
        Barn(b, {33, 0, 20});
    Ground(far, grass, kFieldsOuter);
    // Appended last so that the far faces follow the near ones in the single mesh; appending
    // earlier would lose the depth-test gain.
    b.Append(*far.Finish());
    return {b.Finish(), nullptr, nullptr};
}

// ---- desert ---------------------------------------------------------------------------------

void Cactus(MeshBuilder& b, Dice& d, Vector3 at) {
    const Color green = Shade({0.30f, 0.48f, 0.22f}, d.Range(0.85f, 1.1f));
    const float h = d.Range(3.0f, 5.5f);
    b.Cone(at, 0.38f, 0.3f, h, 6, green);
    for (float side : {-1.0f, 1.0f}) {
        if (!d.Chance(0.7f))
            continue;
        // The shortest cactus is 3.0 high, which puts the upper bound at 1.65, so it stays above
        // the lower bound of 1.2.
        const float y = d.Range(1.2f, h * 0.55f);
        const float up = d.Range(1.0f, 1.8f);
        b.Box({0.9f, 0.4f, 0.4f}, at + Vector3(side * 0.6f, y, 0), green);
        // The upright part starts at the underside of the horizontal arm and ends `up` above the
        // arm's middle: with y 2 and up 1.5 it runs from 1.8 to 3.5.
        b.Cone(at + Vector3(side * 1.0f, y - 0.2f, 0), 0.26f, 0.22f, up + 0.2f, 6, green);
    }
}

void Rock(MeshBuilder& b, Dice& d, Vector3 at, float size) {
    const Color c = Shade({0.62f, 0.38f, 0.24f}, d.Range(0.75f, 1.1f));
    const float yaw = d.Range(0, 90);
    // The base is sunk by 0.1 so that no gap shows at the ground. The top's factors, 0.35 and 0.3,
    // lie below the smallest base factors, 0.6 and 0.5, so a rock always narrows upwards.
    b.Tapered(at + Vector3(0, -0.1f, 0), {size * d.Range(0.6f, 1.0f), size * d.Range(0.5f, 0.9f)},
              {size * 0.35f, size * 0.3f}, size * d.Range(0.7f, 1.3f), c, yaw);
}

void Mesa(MeshBuilder& b, Dice& d, float side) {
    const float x = side * d.Range(95, 180);
    const float z = d.Range(38, 62);
    const float hx = d.Range(18, 40), hz = d.Range(20, 28);
    const float h = d.Range(22, 45);
    const Color band = Shade({0.70f, 0.33f, 0.18f}, d.Range(0.85f, 1.05f));
    // Three stacked pieces take 35, 55 and 10 percent of the height, and each starts with the size
    // the one below ends with, so the outline has no steps. For h 40 they start at -0.5, 13.5 and
    // 35.5 and the top is at 39.5. Change one fraction and the pieces above must move too.
    b.Tapered({x, -0.5f, z}, {hx * 1.35f, hz * 1.3f}, {hx, hz}, h * 0.35f, Shade(band, 1.15f));
    b.Tapered({x, h * 0.35f - 0.5f, z}, {hx, hz}, {hx * 0.93f, hz * 0.93f}, h * 0.55f, band);
    b.Tapered({x, h * 0.9f - 0.5f, z}, {hx * 0.93f, hz * 0.93f}, {hx * 0.9f, hz * 0.9f}, h * 0.1f,
              {0.78f, 0.52f, 0.34f});
}

SceneryMeshes Desert(int variant) {
    Dice d(200 + variant);
    MeshBuilder b("DesertScenery");
    b.OnlyFacesSeenFromTheRoad(true);
    for (float side : {-1.0f, 1.0f}) {
        for (float z = d.Range(2, 10); z < 97; z += d.Range(9, 20))
            Cactus(b, d, {side * d.Range(10, 40), 0, z});
        for (int i = 0; i < 9; ++i)
            Rock(b, d, {side * d.Range(9.5f, 45), 0, d.Range(3, 97)}, d.Range(0.4f, 1.6f));
        // These boulders are up to 7 in size, so their z range is narrower than the small rocks'
        // to keep them inside the segment.
        for (int i = 0; i < 3; ++i)
            Rock(b, d, {side * d.Range(50, 85), 0, d.Range(12, 88)}, d.Range(3, 7));
        for (int i = 0; i < 10; ++i)  // dry scrub
            b.Cone({side * d.Range(9.5f, 46), 0, d.Range(2, 98)}, d.Range(0.4f, 0.8f), 0.2f,
                   d.Range(0.3f, 0.6f), 5, {0.52f, 0.50f, 0.30f});
        Mesa(b, d, side);
        if (d.Chance(0.5f))
            Mesa(b, d, side);
    }
    // Wooden telegraph poles along the right-hand side.
    for (float z = 10; z < 100; z += 30) {
        b.Box({0.25f, 7.5f, 0.25f}, {12.0f, 3.75f, z}, {0.35f, 0.25f, 0.17f});
        b.Box({2.2f, 0.18f, 0.18f}, {12.0f, 7.0f, z}, {0.35f, 0.25f, 0.17f});
    }
    // Starts where the desert's verge ends, at the same height, so the two meet without
    // overlapping.
    Ground(b, {0.84f, 0.66f, 0.42f}, kVergeOuter);
    return {b.Finish(), nullptr, nullptr};
}

// ---- night city -----------------------------------------------------------------------------

void StreetLamp(MeshBuilder& b, MeshBuilder& lights, float side, float z) {
    const Color steel{0.42f, 0.44f, 0.48f};
    const float x = side * (kHalfWidth + 1.3f);
    b.Box({0.22f, 8.0f, 0.22f}, {x, 4.0f, z}, steel);
    b.Box({2.6f, 0.15f, 0.18f}, {x - side * 1.2f, 8.0f, z}, steel);
    // The arm reaches inward from the pole at 8.3, which puts the head at x 6.0, above the
    // asphalt's outer edge. The head goes into `lights` to get the glowing material; pole and arm
    // stay in the lit mesh.
    lights.Box({1.0f, 0.16f, 0.45f}, {x - side * 2.3f, 7.88f, z}, {1.0f, 0.85f, 0.6f});
}

// Splits a row of windows (2.6 apart, 1.6 wide) from `from` to `to` into runs of windows in the
// same state and calls emit(start, end, lit, tint) once per run.
template <typename Emit>
void Runs(Dice& d, float from, float to, float litChance, Emit emit) {
    float runStart = from;
    bool runOn = d.Chance(litChance);
    Color tint = Shade({1, 0.92f, 0.75f}, d.Range(0.6f, 1.0f));
    // `z` is the start of the next window, so the run before it ends at z - 1.0, the last window's
    // far edge. With from 2 and to 9 the windows start at 2, 4.6 and 7.2; if their states are on,
    // on, off, the calls are (2, 6.2, on) and (7.2, 8.8, off).
    for (float z = from + 2.6f;; z += 2.6f) {
        const bool end = z >= to;
        // Past the end the state is forced to differ, which makes the last run go through the same
        // emit before the return.
        const bool on = end ? !runOn : d.Chance(litChance);
        if (on != runOn) {
            emit(runStart, z - 1.0f, runOn, tint);
            if (end)
                return;
            runStart = z;
            runOn = on;
            tint = Shade({1, 0.92f, 0.75f}, d.Range(0.6f, 1.0f));
        }
    }
}

void Building(MeshBuilder& b, MeshBuilder& lights, MeshBuilder& neon, Dice& d, float side, float z0,
              float z1, float xNear, bool sign, bool skyline) {
    const float depth = d.Range(10, 22);
    const float h = skyline ? d.Range(30, 55) : d.Range(9, 30);
    const float xFar = xNear + depth;
    const Color wall = Shade({0.16f, 0.17f, 0.22f}, d.Range(0.7f, 1.4f));
    const Vector3 center{side * (xNear + xFar) * 0.5f, h * 0.5f, (z0 + z1) * 0.5f};
    b.Box({depth, h, z1 - z0}, center, wall);
    if (d.Chance(0.5f))  // a rooftop block
        b.Box({depth * 0.4f, 3, (z1 - z0) * 0.35f}, center + Vector3(0, h * 0.5f + 1.5f, 0),
              Shade(wall, 0.8f));
    // Windows on the face toward the road and the face toward oncoming drivers. Neighbouring
    // windows in the same state share one quad: the software renderer pays per vertex.
    const float lit = d.Range(0.35f, 0.7f);
    const Color dark{0.05f, 0.06f, 0.09f};
    // Window quads float 0.04 in front of the walls; in the wall's own plane the two would compete
    // in the depth test.
    const float faceX = side * xNear - side * 0.04f;
    const float zf = z0 - 0.04f;
    const float floorStep = skyline ? 4.8f : 3.2f;
    for (float y = 2.0f; y < h - 1.5f; y += floorStep) {
        // Lit runs go to the glowing mesh and dark ones to the wall mesh. Skyline buildings leave
        // the dark ones out, as the end face below does for all buildings, which saves vertices.
        // `center` lies inside the building, so the quads face outwards.
        Runs(d, z0 + 1.5f, z1 - 1.5f, lit, [&](float a, float e, bool on, Color tint) {
            if (!on && skyline)
                return;
            (on ? lights : b)
                .Quad({faceX, y, a}, {faceX, y, e}, {faceX, y + 1.8f, e}, {faceX, y + 1.8f, a},
                      on ? tint : dark, center);
        });
        Runs(d, xNear + 1.5f, xFar - 1.5f, lit * 0.8f, [&](float a, float e, bool on, Color tint) {
            if (!on)
                return;
            lights.Quad({side * a, y, zf}, {side * e, y, zf}, {side * e, y + 1.8f, zf},
                        {side * a, y + 1.8f, zf}, tint, center);
        });
    }
    if (sign) {  // a neon sign over the ground floor
        const float sz = (z0 + z1) * 0.5f;
        // Further out than the windows' 0.04, so the sign, 0.12 thick, stands in front of any
        // window behind it.
        const float sx = side * xNear - side * 0.15f;
        neon.Box({0.12f, 1.1f, std::min(8.0f, (z1 - z0) * 0.6f)}, {sx, d.Range(4, 7), sz},
                 Shade({1, 1, 1}, d.Range(0.7f, 1.0f)));
    }
}

SceneryMeshes NightCity(int variant) {
    Dice d(300 + variant);
    MeshBuilder b("CityScenery"), lights("CityLights"), neon("CityNeon");
    for (MeshBuilder* m : {&b, &lights, &neon})
        m->OnlyFacesSeenFromTheRoad(true);
    for (float side : {-1.0f, 1.0f}) {
        // Pavement between the barrier and the buildings.
        b.Box({kPavementWidth, 0.2f, kSegmentLength},
              {side * (kPavementInner + kPavementWidth * 0.5f), 0.0f, 50.0f},
              {0.30f, 0.30f, 0.34f});
        // Four lamps a side, 25 apart, a spacing that continues across segment joints: 87.5 is
        // followed by 112.5. The right side is shifted back by 6.25 so that lamps do not face each
        // other in pairs.
        for (float z = 12.5f; z < kSegmentLength; z += 25.0f)
            StreetLamp(b, lights, side, side < 0 ? z : z - 6.25f);
        float z = d.Range(0.5f, 3);
        while (z < kSegmentLength - 8) {
            // Cuts the last building off at z 99. As the loop only runs while z is below 92, even
            // a shortened building is more than 7 long.
            const float len = std::min(d.Range(12, 30), kSegmentLength - 1 - z);
            Building(b, lights, neon, d, side, z, z + len, d.Range(11, 14), d.Chance(0.35f), false);
            z += len + d.Range(2, 6);
        }
        // A taller skyline behind the street.
        for (float zz = d.Range(0.5f, 30); zz < kSegmentLength - 15; zz += d.Range(50, 70))
            Building(b, lights, neon, d, side, zz, zz + d.Range(12, 18), d.Range(45, 70), false,
                     true);
    }
    Ground(b, {0.06f, 0.06f, 0.08f}, kVergeOuter);
    return {b.Finish(), lights.Finish(), neon.Finish()};
}

const SceneryMeshes& MeshesFor(int mapId, int variant) {
    // Meshes stay cached for the life of the process. Adding entries to a std::map does not move
    // existing ones, so the returned reference stays valid as other variants are built.
    static std::map<std::pair<int, int>, SceneryMeshes> cache;
    auto key = std::make_pair(mapId, variant);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Map ids other than 1 and 2 get the countryside, the same fallback as the road surface's
        // colours.
        SceneryMeshes m = mapId == 1   ? Desert(variant)
                          : mapId == 2 ? NightCity(variant)
                                       : Countryside(variant);
        it = cache.emplace(key, std::move(m)).first;
    }
    return it->second;
}

}  // namespace

void AddSegmentScenery(engine::Transform& segment, int mapId, int segmentIndex) {
    // Expects an index of 0 or more, as a negative one would give a negative remainder and so a
    // variant outside 0 to 2.
    const SceneryMeshes& m = MeshesFor(mapId, segmentIndex % kVariants);
    parts::AddMesh(segment, "Scenery", m.lit, parts::SharedMaterial("Scenery", {1, 1, 1}));
    // Only the night city fills this mesh and the next; for the other maps both are null and the
    // segment gets a single scenery object.
    if (m.lights)
        parts::AddMesh(
            segment, "SceneryLights", m.lights,
            parts::SharedMaterial("SceneryLights", {0.3f, 0.3f, 0.3f}, {0.85f, 0.70f, 0.42f}));
    if (m.neon)
        parts::AddMesh(
            segment, "SceneryNeon", m.neon,
            parts::SharedMaterial("SceneryNeon", {0.4f, 0.1f, 0.3f}, {0.95f, 0.25f, 0.70f}));
}

}  // namespace content
