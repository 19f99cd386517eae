/*
 * Turns recipe numbers into car and motorbike meshes, and supplies the wheels, ground shadow and
 * lamp materials that go with them. Each vehicle is collected in six builders, so that paint,
 * details and the four kinds of lamp end up as separate meshes. The sections of a car's lower body
 * are settled first, because strips, stripes and the hood scoop read their height back from them
 * through TopAt. Wheel and shadow meshes and the materials are made on first use and then shared,
 * so SetCarLampGlow reaches every user of the head and tail lamp materials at once. The nose
 * points to +z, and z is measured from the middle of the vehicle.
 */
#include "content/CarBodies.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
using Section = MeshBuilder::Section;

constexpr Color kPaint{1, 1, 1};
constexpr Color kBlack{0.05f, 0.05f, 0.06f};
constexpr Color kGrille{0.1f, 0.1f, 0.11f};
constexpr Color kGlass{0.11f, 0.15f, 0.21f};
constexpr Color kChrome{0.78f, 0.8f, 0.83f};
constexpr Color kPlate{0.92f, 0.92f, 0.86f};
constexpr Color kTyre{0.07f, 0.07f, 0.075f};
constexpr Color kRim{0.74f, 0.76f, 0.8f};
constexpr Color kHeadLens{1.0f, 0.96f, 0.86f};
constexpr Color kTailLens{0.8f, 0.06f, 0.05f};
constexpr Color kStripe{0.96f, 0.96f, 0.96f};

// Day and night glow of the shared lamps.
constexpr Color kHeadGlowDay{0.45f, 0.43f, 0.36f}, kHeadGlowNight{1.0f, 0.95f, 0.8f};
constexpr Color kTailGlowDay{0.3f, 0.02f, 0.01f}, kTailGlowNight{0.85f, 0.06f, 0.03f};

// A point on a four-cornered face: u runs from b0 to b1 along the bottom, v from the bottom to
// the top edge (t0 above b0, t1 above b1).
struct Face {
    // The corners go round the face, so a braced initialiser lists bottom start, bottom end, top
    // end, top start. Swapping the last two would twist the face into a bow tie.
    Vector3 b0, b1, t1, t0;
    Vector3 At(float u, float v) const {
        return Vector3::Lerp(Vector3::Lerp(b0, b1, u), Vector3::Lerp(t0, t1, u), v);
    }
    // The patch [u0,u1] x [v0,v1] of the face.
    void Patch(MeshBuilder& m, float u0, float u1, float v0, float v1, Color c,
               Vector3 inside) const {
        // An empty or reversed patch is dropped, so callers may pass ranges that have shrunk to
        // nothing, such as a pane squeezed out between two pillars.
        if (u1 - u0 <= 1e-4f || v1 - v0 <= 1e-4f)
            return;
        m.Quad(At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1), c, inside);
    }
    float BottomLength() const { return (b1 - b0).magnitude(); }
    float Height() const { return ((t0 + t1) * 0.5f - (b0 + b1) * 0.5f).magnitude(); }
};

// A window face framed by pillars and a roof band of `frame` paint: glass in the middle.
// `cuts` are centre pillars, as fractions along the bottom.
void FramedWindow(MeshBuilder& frame, MeshBuilder& glass, const Face& f, float pillar0,
                  float pillar1, float band, Color frameColor, Vector3 inside,
                  std::initializer_list<float> cuts = {}) {
    // The floors keep the divisions below finite when a face has collapsed to a line or a point.
    const float len = std::max(f.BottomLength(), 0.01f);
    const float h = std::max(f.Height(), 0.01f);
    // Pillar widths are lengths and become fractions of the bottom edge: 0.09 on an edge of 1.6 is
    // about 0.056. The cap of 0.45 a side leaves at least a tenth of the width between the
    // pillars, however narrow the face.
    const float u0 = std::min(pillar0 / len, 0.45f), u1 = 1 - std::min(pillar1 / len, 0.45f);
    const float vb = 1 - std::min(band / h, 0.5f);
    // The roof band takes the full width and the pillars stop at its lower edge, so no two frame
    // patches overlap.
    f.Patch(frame, 0, 1, vb, 1, frameColor, inside);
    f.Patch(frame, 0, u0, 0, vb, frameColor, inside);
    f.Patch(frame, u1, 1, 0, vb, frameColor, inside);
    float from = u0;
    for (float cut : cuts) {
        // Each centre pillar is 0.09 wide in all. The glass before it starts where the last pillar
        // ended, so `cuts` must be in ascending order. On a bottom edge of 2, a cut at 0.52 covers
        // 0.4975 to 0.5425.
        const float half = 0.045f / len;
        f.Patch(glass, from, cut - half, 0, vb, kGlass, inside);
        f.Patch(frame, cut - half, cut + half, 0, vb, frameColor, inside);
        from = cut + half;
    }
    f.Patch(glass, from, u1, 0, vb, kGlass, inside);
}

// A flat quad facing +z or -z (lamps, plates, grilles on the body's ends).
void EndQuad(MeshBuilder& m, float x0, float x1, float y0, float y1, float z, Color c) {
    // The reference point behind the quad lies at z = 0, so the sign of `z` decides which way it
    // faces; `z` itself must not be 0.
    m.Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, c,
           {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
}
// The same quad on both sides of the centre line.
void EndQuadPair(MeshBuilder& m, float x0, float x1, float y0, float y1, float z, Color c) {
    EndQuad(m, x0, x1, y0, y1, z, c);
    // Negating and swapping the two x values keeps the smaller one first in the mirrored quad.
    EndQuad(m, -x1, -x0, y0, y1, z, c);
}

// The height of the lower body's top at `z`, from its sections.
float TopAt(const std::vector<Section>& s, float z) {
    // The list must hold at least one section and run in ascending z. Positions beyond either end
    // take the height of the end section.
    if (z <= s.front().z)
        return s.front().top;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (z <= s[i + 1].z) {
            // Linear between the two neighbours: tops of 0.8 at z = 1 and 0.6 at z = 2 give 0.7 at
            // z = 1.5. The floor on the divisor guards against two sections at the same z.
            const float t = (z - s[i].z) / std::max(s[i + 1].z - s[i].z, 1e-4f);
            return s[i].top + (s[i + 1].top - s[i].top) * t;
        }
    return s.back().top;
}

// A flat strip lying on the lower body's top between z0 and z1 (stripes, the bed floor).
void TopStrip(MeshBuilder& m, const std::vector<Section>& s, float x0, float x1, float z0, float z1,
              float lift, Color c) {
    // Three slices let the strip follow the slope of the body. Heights are sampled only at the
    // slice ends, so a bend inside a slice is bridged by a straight piece.
    const int steps = 3;
    for (int i = 0; i < steps; ++i) {
        const float za = z0 + (z1 - z0) * static_cast<float>(i) / steps;
        const float zb = z0 + (z1 - z0) * static_cast<float>(i + 1) / steps;
        // `lift` holds the strip just above the paint; at the same height the two surfaces would
        // flicker through each other.
        const float ya = TopAt(s, za) + lift, yb = TopAt(s, zb) + lift;
        m.Quad({x0, ya, za}, {x1, ya, za}, {x1, yb, zb}, {x0, yb, zb}, c,
               {(x0 + x1) * 0.5f, std::min(ya, yb) - 1, (za + zb) * 0.5f});
    }
}

// A black arch band on the body's side over a wheel at (z, y), `side` -1 or +1.
void WheelArch(MeshBuilder& m, float x, float y, float z, float radius, float bottom) {
    // Half a ring over the wheel in six steps of 30 degrees, starting on the +z side and passing
    // over the top. The band begins 0.03 outside the tyre and is 0.06 wide.
    constexpr int kSteps = 6;
    const float r0 = radius + 0.03f, r1 = radius + 0.09f;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        const float a1 = std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSteps;
        auto p = [&](float a, float r) {
            // Points that would fall below `bottom` are raised to it, so the ends of the band stop
            // at the body's lower edge when the wheel centre is lower than that.
            return Vector3{x, std::max(y + std::sin(a) * r, bottom), z + std::cos(a) * r};
        };
        m.Quad(p(a0, r0), p(a1, r0), p(a1, r1), p(a0, r1), kBlack, {0, y, z});
    }
}

engine::MaterialPtr MakeMaterial(const char* name, Color diffuse, Color emission) {
    auto m = std::make_shared<engine::Material>(name, diffuse);
    m->emission(emission);
    return m;
}

}  // namespace

// The centre height equals the radius, so the tyre touches y = 0. Axle positions are signed
// fractions of the length. With width 1.8 and wheel width 0.22 the centre is at x = 0.82 and the
// tyre's outer face at 0.93, which is 0.03 beyond the body side.
WheelPlacement WheelsOf(const CarBodyRecipe& r) {
    // The tyres stand a little proud of the body side, so the rims show whole.
    return {r.width * 0.5f - r.wheelWidth * 0.5f + 0.03f, r.wheelRadius, r.axleFront * r.length,
            r.axleRear * r.length};
}

// An open car measures the eye from the foot of the windscreen and the belt, a closed one from the
// front edge of the roof and its height. The eye is on the centre line in both.
Vector3 DriverEye(const CarBodyRecipe& r) {
    const float zFront = r.roofFront * r.length;
    if (r.extras & kOpenTop)
        return {0, r.belt + 0.32f, r.screenFoot * r.length - 0.75f};
    const float zRear = r.roofRear * r.length;
    // On a short roof the eye would end up behind the cabin, so it is held 0.1 ahead of the roof's
    // rear edge: edges at 0 and 0.3 give 0.1 and not -0.08.
    return {0, r.roof - 0.22f, std::max(zRear + 0.1f, zFront - 0.38f)};
}

// Works from the lower body up to the cabin, then adds the extras and the lamps. The recipe's
// heights are used as they are, while the positions along the car are fractions that are scaled by
// the length here.
CarBodyMeshes BuildCarBody(const CarBodyRecipe& r) {
    MeshBuilder paint("CarBody"), detail("CarDetail"), head("CarHeadLamps"), tail("CarTailLamps"),
        brake("CarBrakeLamps"), flash("CarFlashLamps");
    const float L = r.length, half = L * 0.5f, hw = r.width * 0.5f, b = r.bevel;
    // The fractions are signed and count from the middle: with a length of 4, a screen foot of 0.2
    // lies at z = 0.8.
    const float zRS = r.rearScreenFoot * L, zRR = r.roofRear * L, zRF = r.roofFront * L,
                zSF = r.screenFoot * L;
    const bool open = r.extras & kOpenTop;
    const Color frameColor = (r.extras & kBlackRoof) ? kBlack : kPaint;

    // The lower body: rounded ends, the boot up to the rear screen, the waist under the
    // greenhouse, the hood sloping down to the nose.
    const float hoodFront = r.nose + (r.belt - r.nose) * 0.18f;
    // Listed from tail to nose, the order TopAt needs. The first and last are narrower and start
    // higher than their neighbours, which rounds the ends.
    const Section wanted[] = {
        {-half, r.clearance + 0.1f, r.tail - 0.07f, hw - 0.08f, b},
        {-half + 0.2f, r.clearance, r.tail, hw, b},
        {zRS, r.clearance, r.deck, hw, b},
        {zSF, r.clearance, r.belt, hw, b},
        {half - 0.25f, r.clearance, hoodFront, hw, b},
        {half, r.clearance + 0.1f, r.nose - 0.06f, hw - 0.1f, b},
    };
    std::vector<Section> s;
    for (const Section& w : wanted) {
        // A section less than 0.05 ahead of the last one kept would make a sliver or a fold. With
        // half = 2 and the rear screen foot at -1.9, that section falls behind the one at -1.8 and
        // is left out.
        if (!s.empty() && w.z < s.back().z + 0.05f) {
            // The nose section is the exception: it replaces its predecessor, so the body always
            // reaches its full length.
            if (&w != &wanted[std::size(wanted) - 1])
                continue;
            s.pop_back();
        }
        s.push_back(w);
    }
    paint.Loft(s, kPaint);

    // Bumpers, grille, arches.
    for (float z : {-half, half})
        paint.Box({r.width + 0.03f, 0.17f, 0.16f}, {0, r.clearance + 0.1f, z}, kBlack);
    // Set 0.005 ahead of the nose, or the painted end of the body would hide it.
    EndQuad(paint, -hw * 0.36f, hw * 0.36f, r.clearance + 0.2f, r.nose - 0.13f, half + 0.005f,
            kGrille);
    const WheelPlacement wp = WheelsOf(r);
    for (float x : {-hw - 0.004f, hw + 0.004f})
        for (float z : {wp.zFront, wp.zRear})
            WheelArch(paint, x, wp.y, z, r.wheelRadius, r.clearance);

    // The greenhouse: windscreen, rear screen and side windows framed by pillars and the roof.
    const float wb = hw - b - 0.03f, wr = std::min(hw * r.tumblehome, wb);
    // The dashboard closes the cabin off from the inside of the body below the windscreen.
    paint.Box({2 * wb, 0.05f, 0.45f}, {0, r.belt - 0.03f, zSF - 0.22f}, kBlack);
    paint.Box({2 * wb, r.belt - r.clearance - 0.08f, 0.04f},
              {0, (r.belt + r.clearance) * 0.5f, zSF - 0.45f}, kBlack);
    // A point in the middle of the cabin, passed as the inner side for every window and for the
    // roof panels.
    const Vector3 inside{0, (r.belt + r.roof) * 0.5f, (zRR + zRF) * 0.5f};
    const Vector3 bfl{-wb, r.belt, zSF}, bfr{wb, r.belt, zSF};
    // The spoiler, roof scoop, roof sign and door mirrors belong to the closed branch alone, so an
    // open car ignores those extras; its stripes still run over hood and tail.
    if (open) {
        // A raked windscreen, the seats and the roll hoops behind them; the cockpit tub black.
        const Vector3 tfl{-wb * 0.92f, r.roof, zRF}, tfr{wb * 0.92f, r.roof, zRF};
        FramedWindow(paint, detail, Face{bfl, bfr, tfr, tfl}, 0.06f, 0.06f, 0.05f, kBlack, inside);
        TopStrip(paint, s, -wb + 0.08f, wb - 0.08f, zRS + 0.1f, zSF - 0.05f, 0.006f, kBlack);
        for (float x : {-wb * 0.48f, wb * 0.48f}) {
            paint.Box({0.5f, 0.12f, 0.5f}, {x, r.belt + 0.06f, zRS + 0.55f}, kBlack);
            paint.Tapered({x, r.belt, zRS + 0.3f}, {0.24f, 0.06f}, {0.2f, 0.05f}, 0.55f, kBlack);
            paint.Tapered({x, r.belt, zRS + 0.12f}, {0.24f, 0.05f}, {0.16f, 0.05f}, 0.42f,
                          frameColor);
        }
    } else {
        // The rear corners sit at deck height and the front ones at the belt, so the side windows'
        // lower edge slopes when the two differ.
        const Vector3 brl{-wb, r.deck, zRS}, brr{wb, r.deck, zRS};
        const Vector3 trl{-wr, r.roof, zRR}, trr{wr, r.roof, zRR}, tfl{-wr, r.roof, zRF},
            tfr{wr, r.roof, zRF};
        FramedWindow(paint, detail, Face{bfl, bfr, tfr, tfl}, 0.09f, 0.09f, 0.07f, frameColor,
                     inside);
        // Starts at the right-hand corner, since this face looks backwards; the top corners follow
        // in the matching order.
        FramedWindow(paint, detail, Face{brr, brl, trl, trr}, 0.1f, 0.1f, 0.08f, frameColor,
                     inside);
        const float sideLen = zSF - zRS;
        // The rear pillar is 14 % of the side's length within limits: 2.0 gives 0.28, while 0.6
        // would give 0.084 and is raised to 0.12.
        const float cPillar = std::clamp(sideLen * 0.14f, 0.12f, 0.4f);
        for (float side : {-1.0f, 1.0f}) {
            // Both sides run from rear to front, so the first pillar width is the thick rear one
            // on the left and right alike.
            const Face f = side < 0 ? Face{brl, bfl, tfl, trl} : Face{brr, bfr, tfr, trr};
            if (r.extras & kFourDoors)
                FramedWindow(paint, detail, f, cPillar, 0.06f, 0.07f, frameColor, inside, {0.52f});
            else
                FramedWindow(paint, detail, f, cPillar, 0.06f, 0.07f, frameColor, inside);
        }
        // The roof: a bevelled lid over the top ring.
        const float rb = std::min(b, 0.07f);
        const Vector3 up{0, rb * 0.6f, 0};
        // `ring` and `lid` share one order round the roof, so equal indices are the outer and
        // inner end of the same corner. Each lid corner moves inwards by rb on both axes and up by
        // 0.6 of that.
        const Vector3 ring[4] = {trl, trr, tfr, tfl};
        const Vector3 lid[4] = {trl + up + Vector3{rb, 0, rb}, trr + up + Vector3{-rb, 0, rb},
                                tfr + up + Vector3{-rb, 0, -rb}, tfl + up + Vector3{rb, 0, -rb}};
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            paint.Quad(ring[i], ring[j], lid[j], lid[i], frameColor, inside);
        }
        paint.Quad(lid[0], lid[1], lid[2], lid[3], frameColor, inside);
        // Door mirrors at the foot of the windscreen.
        for (float x : {-wb - 0.1f, wb + 0.1f})
            paint.Box({0.16f, 0.1f, 0.12f}, {x, r.belt + 0.1f, zSF - 0.12f}, kPaint);
        // Height of the flat lid, the base for everything mounted on the roof; a bevel of 0.07
        // puts it 0.042 above r.roof.
        const float roofTop = r.roof + rb * 0.6f;
        if (r.extras & kSpoiler) {
            // The roof counts as reaching the tail when it ends within 0.6 of it: with half = 2,
            // anywhere behind z = -1.4.
            if (zRR < -half + 0.6f)  // a hatchback carries it on the roof's rear edge
                paint.Box({wr * 2, 0.05f, 0.26f}, {0, roofTop - 0.01f, zRR - 0.06f}, kPaint);
            else
                paint.Box({r.width * 0.86f, 0.06f, 0.2f}, {0, r.tail + 0.04f, -half + 0.18f},
                          kPaint);
        }
        if (r.extras & kRoofScoop)
            paint.Tapered({0, roofTop - 0.01f, (zRR + zRF) * 0.5f + 0.15f}, {0.2f, 0.22f},
                          {0.14f, 0.16f}, 0.1f, kBlack);
        if (r.extras & kRoofSign)
            detail.Box({0.7f, 0.22f, 0.3f}, {0, roofTop + 0.11f, (zRR + zRF) * 0.5f},
                       {1.0f, 0.9f, 0.45f});
        // Each stripe is 0.12 wide, so the starts at -0.18 and 0.06 give two bands that mirror
        // each other, each 0.06 from the centre line. They stop rb short of the roof's edges to
        // stay on the flat lid.
        if (r.extras & kStripes)
            for (float x : {-0.18f, 0.06f})
                detail.Quad({x, roofTop + 0.005f, zRR + rb},
                            {x + 0.12f, roofTop + 0.005f, zRR + rb},
                            {x + 0.12f, roofTop + 0.005f, zRF - rb},
                            {x, roofTop + 0.005f, zRF - rb}, kStripe, {0, 0, 0});
    }

    if (r.extras & kBed) {  // the load bed: a black floor between raised rails, a tailgate
        const float z0 = -half + 0.15f, z1 = zRS - 0.04f;
        TopStrip(paint, s, -hw + 0.12f, hw - 0.12f, z0, z1, 0.004f, kBlack);
        for (float x : {-hw + 0.06f, hw - 0.06f})
            paint.Box({0.1f, 0.08f, z1 - z0}, {x, r.tail + 0.03f, (z0 + z1) * 0.5f}, kPaint);
    }
    if (r.extras & kHoodScoop) {
        // 40 % of the way from the windscreen foot to the nose: 0.8 and 2 give 1.28. The scoop's
        // base is sunk 0.02 into the hood there, so no gap opens under it on the slope.
        const float z = zSF + (half - zSF) * 0.4f;
        paint.Tapered({0, TopAt(s, z) - 0.02f, z}, {0.3f, 0.35f}, {0.24f, 0.28f}, 0.12f, kPaint);
        EndQuad(paint, -0.22f, 0.22f, TopAt(s, z) + 0.01f, TopAt(s, z) + 0.09f, z + 0.32f, kBlack);
    }
    if (r.extras & kWing) {
        // The posts reach from 0.03 below the tail's top to 0.27 above it and the wing's underside
        // is at 0.255, so they run into both and no gap shows.
        const float z = -half + 0.32f, y = r.tail + 0.28f;
        for (float x : {-hw * 0.6f, hw * 0.6f})
            paint.Box({0.05f, 0.3f, 0.1f}, {x, r.tail + 0.12f, z}, kBlack);
        paint.Box({r.width * 0.96f, 0.05f, 0.4f}, {0, y, z - 0.02f}, kPaint);
        for (float x : {-hw * 0.96f, hw * 0.96f})
            paint.Box({0.03f, 0.16f, 0.44f}, {x, y, z - 0.02f}, kBlack);
    }
    if (r.extras & kFins)
        for (float x : {-hw * 0.55f, hw * 0.55f})
            paint.Tapered({x, r.tail - 0.02f, -half + 0.55f}, {0.03f, 0.45f}, {0.02f, 0.15f}, 0.32f,
                          kPaint);
    if (r.extras & kStripes) {
        for (float x : {-0.18f, 0.06f}) {
            TopStrip(detail, s, x, x + 0.12f, zSF + 0.02f, half - 0.05f, 0.006f, kStripe);
            // The rear stripes lie at a lift of 0.006, above the bed floor's 0.004, so on a pickup
            // they would be painted across the load bed.
            if (!(r.extras & kBed))
                TopStrip(detail, s, x, x + 0.12f, -half + 0.05f, zRS - 0.02f, 0.006f, kStripe);
        }
    }
    if (r.extras & kSideIntakes)
        for (float x : {-hw - 0.005f, hw + 0.005f}) {
            // The intake begins 0.15 ahead of the rear tyre: an axle at -1.2 with radius 0.33
            // gives -0.72 to -0.17. Its upper rear corner is moved forwards and down, which slants
            // the opening.
            const float z0 = wp.zRear + r.wheelRadius + 0.15f, z1 = z0 + 0.55f;
            paint.Quad({x, r.clearance + 0.15f, z0}, {x, r.clearance + 0.15f, z1},
                       {x, r.belt - 0.08f, z1}, {x, r.belt - 0.2f, z0 + 0.15f}, kBlack,
                       {0, 0.6f, z0});
        }

    // Lamps and plates on both ends. The lenses of the brake lamps and the horn's flash sit just
    // outside the lamps, so they cover them when they switch on.
    const float lampTopF = r.nose - 0.11f, lampTopR = r.tail - 0.1f;
    // Depth decides what shows here: grille at 0.005, lamp at 0.012, flash at 0.025. The flash is
    // also 0.02 larger at top and bottom, so no rim of the lamp is left visible. Keep that order
    // when moving any of them.
    EndQuadPair(head, hw * 0.5f, hw * 0.86f, lampTopF - r.lampHeight, lampTopF, half + 0.012f,
                kHeadLens);
    EndQuadPair(flash, hw * 0.48f, hw * 0.88f, lampTopF - r.lampHeight - 0.02f, lampTopF + 0.02f,
                half + 0.025f, kHeadLens);
    EndQuadPair(tail, hw * 0.5f, hw * 0.88f, lampTopR - r.lampHeight, lampTopR, -half - 0.012f,
                kTailLens);
    EndQuadPair(brake, hw * 0.48f, hw * 0.9f, lampTopR - r.lampHeight - 0.02f, lampTopR + 0.02f,
                -half - 0.025f, {1, 0.15f, 0.1f});
    // The pod goes into the head lamp mesh, so it shares the head lamps' material and their day
    // and night glow.
    if (r.extras & kLightPod)
        for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
            head.Box({0.2f, 0.16f, 0.06f}, {x * hw, r.nose + 0.02f, half - 0.12f}, kHeadLens);
    // The bumper boxes reach 0.08 past each end, so the plates stand at 0.09 to be in front of
    // them.
    EndQuad(detail, -0.26f, 0.26f, r.clearance + 0.2f, r.clearance + 0.32f, -half - 0.09f, kPlate);
    EndQuad(detail, -0.24f, 0.24f, r.clearance + 0.05f, r.clearance + 0.16f, half + 0.09f, kPlate);
    // Twin exhaust tips under the rear bumper.
    for (float x : {-hw * 0.55f, hw * 0.55f})
        detail.Box({0.08f, 0.07f, 0.1f}, {x, r.clearance + 0.03f, -half - 0.04f},
                   {0.4f, 0.4f, 0.42f});
    // The result is filled by position, so this order has to match the fields of CarBodyMeshes.
    return {paint.Finish(), detail.Finish(), head.Finish(),
            tail.Finish(),  brake.Finish(),  flash.Finish()};
}

// Only the parts near the two ends move with `length`; engine, tank, seat and rider keep fixed
// places round the middle.
CarBodyMeshes BuildMotorbike(float length) {
    MeshBuilder paint("BikeBody"), detail("BikeDetail"), head("BikeHeadLamp"), tail("BikeTailLamp"),
        brake("BikeBrakeLamp"), flash("BikeFlashLamp");
    const float half = length * 0.5f;
    const Color engineGrey{0.22f, 0.22f, 0.24f};
    // Frame, engine and exhaust low between the wheels.
    paint.Box({0.32f, 0.34f, 0.6f}, {0, 0.45f, -0.02f}, engineGrey);
    detail.Box({0.1f, 0.1f, 0.8f}, {0.2f, 0.3f, -0.45f}, kChrome);
    // Tank, seat and tail cowl as one lofted spine.
    const Section spine[] = {
        {-half + 0.1f, 0.78f, 0.9f, 0.1f, 0.04f}, {-half + 0.45f, 0.7f, 0.98f, 0.16f, 0.05f},
        {-0.25f, 0.62f, 0.92f, 0.18f, 0.05f},     {0.0f, 0.6f, 1.02f, 0.2f, 0.07f},
        {0.35f, 0.62f, 1.08f, 0.19f, 0.07f},      {0.55f, 0.7f, 1.02f, 0.14f, 0.05f},
    };
    // Unlike the car, nothing drops sections that lie too close. The second one is at -half + 0.45
    // and must stay behind -0.25, so the length has to be above 1.4; 2.2 puts it at -0.65.
    paint.Loft(spine, kPaint);
    paint.Box({0.3f, 0.07f, 0.55f}, {0, 0.95f, -0.38f}, kBlack);  // the seat
    // The fairing round the headlamp, its screen, the forks and the handlebar mount.
    paint.Cabin({0, 0.72f, 0}, 0.24f, 0.17f, 0.45f, half - 0.05f, 0.5f, 0.72f, 0.5f, kPaint);
    detail.Cabin({0, 1.2f, 0}, 0.16f, 0.12f, 0.5f, 0.72f, 0.42f, 0.5f, 0.16f, kGlass);
    for (float x : {-0.09f, 0.09f})
        paint.Box({0.05f, 0.6f, 0.06f}, {x, 0.55f, half - 0.3f}, kBlack);
    paint.Box({0.12f, 0.06f, 0.5f}, {0, 0.88f, -half + 0.35f}, kBlack);  // rear hugger
    // The rider: legs on the pegs, a torso in the bike's colours bent over the tank, arms to
    // the bars; the helmet is detail.
    for (float x : {-0.17f, 0.17f}) {
        paint.Tapered({x, 0.55f, -0.25f}, {0.07f, 0.08f}, {0.08f, 0.1f}, 0.45f, kBlack);
        paint.Box({0.13f, 0.14f, 0.5f}, {x, 1.02f, -0.2f}, kBlack);
        paint.Box({0.09f, 0.1f, 0.5f}, {x * 1.1f, 1.28f, 0.22f}, kBlack);
    }
    paint.Tapered({0, 0.98f, -0.32f}, {0.2f, 0.14f}, {0.22f, 0.13f}, 0.46f, kPaint);
    paint.Box({0.42f, 0.16f, 0.3f}, {0, 1.38f, -0.12f}, kPaint);
    detail.Box({0.28f, 0.28f, 0.32f}, {0, 1.6f, -0.12f}, {0.92f, 0.92f, 0.95f});
    // The helmet's front is at z = 0.04, so the visor is 0.005 ahead of it. It must also stay at a
    // positive z, as EndQuad would otherwise turn it backwards.
    EndQuad(detail, -0.11f, 0.11f, 1.56f, 1.66f, 0.045f, kGlass);
    // Lamps and plate.
    EndQuad(head, -0.1f, 0.1f, 0.86f, 1.0f, half - 0.04f, kHeadLens);
    // Larger than the head lamp by 0.02 on each edge and 0.015 further out, so it hides the lamp
    // when shown; the brake lamp covers the tail lamp in the same way.
    EndQuad(flash, -0.12f, 0.12f, 0.84f, 1.02f, half - 0.025f, kHeadLens);
    EndQuad(tail, -0.07f, 0.07f, 0.86f, 0.92f, -half + 0.08f, kTailLens);
    EndQuad(brake, -0.09f, 0.09f, 0.84f, 0.94f, -half + 0.065f, {1, 0.15f, 0.1f});
    EndQuad(detail, -0.1f, 0.1f, 0.68f, 0.8f, -half + 0.18f, kPlate);
    return {paint.Finish(), detail.Finish(), head.Finish(),
            tail.Finish(),  brake.Finish(),  flash.Finish()};
}

// Adds one wheel with its axle along x and centre `c`. `side` (+1 or -1) picks the end that gets
// the spoked rim, and `turn` rotates the spokes but not the tyre. A radius or width of zero or
// less adds nothing.
void AddWheel(MeshBuilder& m, Vector3 c, float radius, float width, float side, float turn) {
    if (radius <= 0 || width <= 0)
        return;
    constexpr int kSides = 12;
    constexpr int kSpokes = 5;
    const float hw = width * 0.5f;
    const float pi = std::numbers::pi_v<float>;
    // Angle 0 points straight up and grows towards +z; `x` is the offset along the axle.
    auto rim = [&](float a, float r, float x) {
        return c + Vector3{x, std::cos(a) * r, std::sin(a) * r};
    };
    // Signed offsets from the centre: for side -1 the outer face lies at -hw and the inner one at
    // +hw.
    const float outer = side * hw, inner = -side * hw;
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2 * pi * static_cast<float>(i) / kSides;
        const float a1 = 2 * pi * static_cast<float>(i + 1) / kSides;
        // Tread and the inner sidewall.
        m.Quad(rim(a0, radius, inner), rim(a1, radius, inner), rim(a1, radius, outer),
               rim(a0, radius, outer), kTyre, c);
        m.Triangle(rim(a0, radius, inner), rim(a1, radius, inner), c + Vector3{inner, 0, 0}, kTyre,
                   c + Vector3{outer, 0, 0});
        // The outer sidewall ring round the rim.
        m.Quad(rim(a0, radius, outer), rim(a1, radius, outer), rim(a1, radius * 0.66f, outer),
               rim(a0, radius * 0.66f, outer), kTyre, c + Vector3{inner, 0, 0});
    }
    // The rim: a dished disc with dark openings between the spokes, so its turning shows.
    const float face = outer + side * 0.004f;
    const float hub = radius * 0.18f, lip = radius * 0.62f;
    for (int i = 0; i < kSpokes; ++i) {
        const float a0 = 2 * pi * static_cast<float>(i) / kSpokes + turn;
        const float a1 = 2 * pi * static_cast<float>(i + 1) / kSpokes + turn;
        // This is half a spoke's angle. One fifth of a turn is 72 degrees, so a spoke spans about
        // 40 and the dark opening gets the remaining 32, drawn in two halves that meet at `am`.
        const float spoke = (a1 - a0) * 0.28f;
        const float am = (a0 + a1) * 0.5f;
        const Vector3 back{inner, 0, 0};
        // Spoke (silver), opening (dark), outer lip (silver).
        m.Quad(rim(a0 - spoke, hub, face), rim(a0 + spoke, hub, face), rim(a0 + spoke, lip, face),
               rim(a0 - spoke, lip, face), kRim, c + back);
        m.Quad(rim(a0 + spoke, hub, face), rim(am, hub, face), rim(am, lip, face),
               rim(a0 + spoke, lip, face), kBlack, c + back);
        m.Quad(rim(am, hub, face), rim(a1 - spoke, hub, face), rim(a1 - spoke, lip, face),
               rim(am, lip, face), kBlack, c + back);
        m.Quad(rim(a0, lip, face), rim(am, lip, face), rim(am, radius * 0.67f, face),
               rim(a0, radius * 0.67f, face), kRim, c + back);
        m.Quad(rim(am, lip, face), rim(a1, lip, face), rim(a1, radius * 0.67f, face),
               rim(am, radius * 0.67f, face), kRim, c + back);
        // The hub's centre is raised a further 0.01, which makes the five triangles a shallow
        // cone.
        m.Triangle(c + Vector3{face + side * 0.01f, 0, 0}, rim(a0, hub, face), rim(a1, hub, face),
                   kRim, c + back);
    }
}

// Radius and width are both 1, so whoever places the wheel scales it to size: x by the width, y
// and z by the radius. The rim is on the +x end.
const engine::MeshPtr& WheelMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m("CarWheel");
        AddWheel(m, {0, 0, 0}, 1.0f, 1.0f, 1.0f);
        return m.Finish();
    }();
    return mesh;
}

// Two wheels in the same place with opposite sides, which gives a rim at both ends. Each one's
// plain inner sidewall is hidden behind the other's rim, 0.004 further out.
const engine::MeshPtr& BikeWheelMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m("BikeWheel");
        AddWheel(m, {0, 0, 0}, 1.0f, 1.0f, 1.0f);
        AddWheel(m, {0, 0, 0}, 1.0f, 1.0f, -1.0f);
        return m.Finish();
    }();
    return mesh;
}

// A flat disc of radius 1 whose darkness fades outwards. Vertex 0 is the centre, 1 to 16 the inner
// ring and 17 to 32 the rim, and the index loop depends on that layout.
const engine::MeshPtr& ShadowBlobMesh() {
    static const engine::MeshPtr mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "ShadowBlob";
        constexpr int kSides = 16;
        // Centre, an inner ring at 55 % of the radius and the clear rim.
        const float rings[2] = {0.55f, 1.0f};
        const float alpha[3] = {0.62f, 0.45f, 0.0f};
        m->positions.push_back({0, 0, 0});
        m->colors.push_back({0, 0, 0, alpha[0]});
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < kSides; ++i) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
                m->positions.push_back({std::cos(a) * rings[ring], 0, std::sin(a) * rings[ring]});
                m->colors.push_back({0, 0, 0, alpha[ring + 1]});
            }
        // Done after all positions exist, so every vertex gets the same upward normal.
        m->normals.assign(m->positions.size(), Vector3{0, 1, 0});
        for (std::uint32_t i = 0; i < kSides; ++i) {
            // Side 15 wraps to side 0, which closes the disc without a doubled vertex.
            const std::uint32_t j = (i + 1) % kSides;
            m->indices.insert(m->indices.end(), {0u, 1 + i, 1 + j});
            const std::uint32_t a = 1 + i, bb = 1 + j, c = 1 + kSides + i, d = 1 + kSides + j;
            m->indices.insert(m->indices.end(), {a, c, d, a, d, bb});
        }
        ++m->version;
        return m;
    }();
    return mesh;
}

const engine::MaterialPtr& ShadowBlobMaterial() {
    // Below full opacity, so the renderer blends it after the opaque geometry.
    static const auto m = MakeMaterial("CarShadowBlob", {0, 0, 0, 0.9f}, Color::black());
    return m;
}

// The mesh has radius 1, so the scales are half sizes: a car 1.8 wide and 4 long gets a blob
// reaching 1.224 and 2.4 from its centre, beyond the body on every side. It floats 0.03 up to stay
// clear of the ground surface.
engine::GameObject* AddShadowBlob(engine::Transform& parent, float width, float length) {
    engine::GameObject* go = engine::GameObject::Create("Shadow", &parent);
    go->transform().localPosition({0, 0.03f, 0});
    go->transform().localScale({width * 0.68f, 1, length * 0.6f});
    auto* mr = go->AddComponent<engine::MeshRenderer>(ShadowBlobMesh(), ShadowBlobMaterial());
    // The blob stands in for a shadow, so it must not cast one of its own.
    mr->castShadows = false;
    return go;
}

const engine::MaterialPtr& CarDetailMaterial() {
    static const auto m = MakeMaterial("CarDetail", Color::white(), Color::black());
    return m;
}
const engine::MaterialPtr& HeadLampMaterial() {
    static const auto m = MakeMaterial("CarHeadLamp", Color::white(), kHeadGlowDay);
    return m;
}
const engine::MaterialPtr& TailLampMaterial() {
    static const auto m = MakeMaterial("CarTailLamp", Color::white(), kTailGlowDay);
    return m;
}
// SetCarLampGlow leaves this material and the flash material alone; their glow is the same by day
// and night.
const engine::MaterialPtr& BrakeLampMaterial() {
    static const auto m = MakeMaterial("CarBrakeLamp", Color::white(), {1, 0.12f, 0.06f});
    return m;
}
const engine::MaterialPtr& FlashLampMaterial() {
    static const auto m = MakeMaterial("CarFlashLamp", Color::white(), {1, 1, 0.92f});
    return m;
}

namespace {
// Starts as day, in step with the day glow that the head and tail lamp materials are created with.
bool lampsAtNight = false;
}

bool CarLampsLightTheNight() {
    return lampsAtNight;
}

// Sets the flag and both glows together, so CarLampsLightTheNight agrees with what the lamps show.
// It may run before any car exists, since the accessors create the materials on demand, and
// repeating it with the same value changes nothing.
void SetCarLampGlow(bool night) {
    lampsAtNight = night;
    HeadLampMaterial()->emission(night ? kHeadGlowNight : kHeadGlowDay);
    TailLampMaterial()->emission(night ? kTailGlowNight : kTailGlowDay);
}

}  // namespace content
