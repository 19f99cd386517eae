// The picture cache: pictures kept at the size each user asks for, and downloads that replace a
// cached file only when they are pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/KitFixture.h"
#include "kit/tools/PictureCache.h"
#include "platform/render/Texture.h"
#include "platform/services/ImageCodec.h"

namespace {

using QorinSDK::Tools::PictureCache;

std::vector<std::uint8_t> Png(int w, int h) {
    engine::Texture t;
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<size_t>(w) * h * 4, 0x80);
    return engine::ImageCodec::EncodePng(t);
}

PictureCache::Use Scaled(float x, float y) {
    PictureCache::Use use;
    use.xScale = x;
    use.yScale = y;
    return use;
}

class PictureCacheTest : public kittest::KitFixture {
  protected:
    PictureCache& cache = PictureCache::Instance();

    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteText(DataPath(name), std::string(bytes.begin(), bytes.end()));
    }
    // The kept texture once the worker has it (null when it never comes).
    engine::TexturePtr Ready(const std::string& path, const PictureCache::Use& use = {}) {
        for (int frame = 0; frame < 20; ++frame) {
            if (engine::TexturePtr t = cache.Get(path, use))
                return t;
            cache.WaitIdle(10000);  // a loaded machine may start the worker late
            Frames(1);
        }
        return nullptr;
    }
};

TEST_F(PictureCacheTest, EachUseKeepsThePictureAtItsOwnSize) {
    WriteFile("p.png", Png(30, 20));
    const std::string path = DataPath("p.png").string();
    struct Case {
        float x, y;
        int w, h;
    };
    // Sizes are rounded down and never below one pixel.
    const Case cases[] = {
        {1.0f, 1.0f, 30, 20}, {2.0f, 2.0f, 60, 40}, {0.5f, 0.5f, 15, 10},
        {1.5f, 0.33f, 45, 6}, {0.01f, 0.01f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        const engine::TexturePtr t = Ready(path, Scaled(c.x, c.y));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width, c.w);
        EXPECT_EQ(t->height, c.h);
    }
    // Asking for another size never changed the first one.
    EXPECT_EQ(cache.Get(path)->width, 30);
}

TEST_F(PictureCacheTest, ARefusedDownloadKeepsWhatWasKeptOfTheFile) {
    WriteFile("kept.png", Png(4, 4));
    const std::string kept = DataPath("kept.png").string();
    const engine::TexturePtr before = Ready(kept);
    ASSERT_TRUE(before);
    const std::string fresh = DataPath("fresh.png").string();

    bool accepted = false;
    const std::string page = "<html>error page</html>";
    for (const std::string& path : {kept, fresh})
        cache.Store(path, std::vector<std::uint8_t>(page.begin(), page.end()),
                    [&] { accepted = true; });
    ASSERT_TRUE(cache.WaitIdle(10000));
    Settle();

    EXPECT_FALSE(accepted);
    EXPECT_EQ(cache.Get(kept), before);  // still the picture of the file on disk
    EXPECT_EQ(cache.StateOf(fresh), PictureCache::State::Refused);
    EXPECT_TRUE(log->Contains("SelfAds: picture refused"));
}

TEST_F(PictureCacheTest, AnAcceptedDownloadReplacesThePictureAtEverySize) {
    WriteFile("p.png", Png(4, 4));
    const std::string path = DataPath("p.png").string();
    ASSERT_TRUE(Ready(path));
    ASSERT_TRUE(Ready(path, Scaled(2, 2)));

    bool accepted = false;
    cache.Store(path, Png(8, 8), [&] { accepted = true; });
    ASSERT_TRUE(cache.WaitIdle(10000));
    Settle();

    EXPECT_TRUE(accepted);
    ASSERT_TRUE(cache.Get(path));
    EXPECT_EQ(cache.Get(path)->width, 8);
    // The old picture's other size is let go and made again from the new one.
    const engine::TexturePtr doubled = Ready(path, Scaled(2, 2));
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->width, 16);
}

}  // namespace
