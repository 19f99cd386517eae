// The shared picture texture's layout: shelves that never overlap, and borders that repeat a
// picture's edge so its neighbours never bleed into it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/PictureAtlas.h"

namespace {

using engine::desktop::BorderedPixels;
using engine::desktop::ShelfPacker;

// Checks the placing of pictures in a shared square texture and the copying of a picture with its
// border. ShelfPacker is given picture sizes without the border and returns the picture's own
// corner, so the tests add one texel on each side to get the space really taken. BorderedPixels is
// checked separately, texel by texel.
TEST(PictureAtlasTest, ShelvesKeepEveryPictureAndItsBorderApart) {
    struct Box {
        int x0, y0, x1, y1;  // with the border, exclusive ends
    };
    ShelfPacker packer(64, 1);
    // 62 is the widest that fits: with a border on both sides it takes the full 64.
    const int sizes[][2] = {{30, 10}, {20, 20}, {10, 5}, {62, 3}, {1, 1}, {40, 12}, {5, 12}};
    std::vector<Box> boxes;
    for (auto [w, h] : sizes) {
        ShelfPacker::Spot s = packer.Place(w, h);
        ASSERT_TRUE(s.placed) << w << "x" << h;
        Box b{s.x - 1, s.y - 1, s.x + w + 1, s.y + h + 1};
        EXPECT_GE(b.x0, 0);
        EXPECT_GE(b.y0, 0);
        EXPECT_LE(b.x1, 64);
        EXPECT_LE(b.y1, 64);
        // Two boxes are apart if one ends where the other starts, or before, on at least one axis;
        // with exclusive ends, touching is allowed.
        for (const Box& o : boxes)
            EXPECT_TRUE(b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0)
                << w << "x" << h << " overlaps a picture placed before it";
        boxes.push_back(b);
    }
}

TEST(PictureAtlasTest, APictureThatDoesNotFitIsNotPlacedUntilTheShelvesAreCleared) {
    ShelfPacker packer(32, 1);
    // 31 + 2 = 33 exceeds 32, while the 30 below fits exactly. Two pictures of height 20 would
    // need 22 + 22 = 44 rows.
    EXPECT_FALSE(packer.Place(31, 4).placed) << "too wide with its border";
    EXPECT_FALSE(packer.Place(0, 4).placed);
    EXPECT_TRUE(packer.Place(30, 20).placed);
    EXPECT_FALSE(packer.Place(30, 20).placed) << "no room below the first";
    packer.Reset();
    EXPECT_TRUE(packer.Place(30, 20).placed);
}

TEST(PictureAtlasTest, TheBorderRepeatsTheEdgeTexels) {
    // 3 x 2 texels, each with its own red value: r = 10 * (y * 3 + x + 1).
    engine::Texture pic(3, 2);
    for (int i = 0; i < 6; ++i)
        pic.pixels[static_cast<size_t>(i) * 4] = static_cast<std::uint8_t>(10 * (i + 1));
    std::vector<std::uint8_t> out;
    BorderedPixels(pic, out);
    // (3 + 2) * (2 + 2) texels of four bytes, 80 in total.
    ASSERT_EQ(out.size(), 5u * 4u * 4u);
    auto red = [&](int x, int y) { return int(out[static_cast<size_t>(y * 5 + x) * 4]); };
    // The picture sits at columns 1..3 and rows 1..2; a corner of the border repeats the nearest
    // corner texel.
    const int want[4][5] = {
        {10, 10, 20, 30, 30},
        {10, 10, 20, 30, 30},
        {40, 40, 50, 60, 60},
        {40, 40, 50, 60, 60},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(red(x, y), want[y][x]) << x << "," << y;
}

}  // namespace
