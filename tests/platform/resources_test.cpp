// The resource registry and shipped text files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/ImageCodec.h"

using namespace engine;

namespace {

// The registry and the assets folder are global, so each test starts from an empty registry and a
// folder of its own, and the earlier folder is put back afterwards.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Clear();
        previous = Resources::assetsDir();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("rl_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "docs");
        std::ofstream(dir / "appConfig.json") << "{\"LogEnable\":true}";
        std::ofstream(dir / "docs" / "catalogue.xml") << "<list/>";
        // Lies next to the assets folder, so "../outside.txt" names a file that really exists and
        // a refusal cannot be confused with a missing file.
        std::ofstream(dir.parent_path() / "outside.txt") << "secret";
        Resources::assetsDir(dir.string());
    }
    void TearDown() override {
        Resources::assetsDir(previous);
        std::filesystem::remove_all(dir);
        Resources::Clear();
    }
    std::filesystem::path dir;
    std::string previous;
};

TEST_F(ResourcesTest, RegisteredAssetsLoadByPath) {
    auto prefab = std::make_shared<const Prefab>("PoliceCar", [](GameObject&) {});
    auto clip = std::make_shared<AudioClip>();
    Resources::RegisterPrefab("PoliceCar", prefab);
    Resources::RegisterClip("Audio/CC", clip);
    Resources::RegisterTexture("Icons/a", std::make_shared<Texture>(2, 2));
    // Compares pointers: the registry hands back the registered object itself and not a copy.
    EXPECT_EQ(Resources::LoadPrefab("PoliceCar"), prefab);
    EXPECT_EQ(Resources::LoadClip("Audio/CC"), clip);
    EXPECT_NE(Resources::LoadTexture("Icons/a"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab(""), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Nope"), nullptr);
    EXPECT_EQ(Resources::LoadClip("Audio/Missing"), nullptr);
}

TEST_F(ResourcesTest, TextComesFromRegistrationThenShippedFiles) {
    EXPECT_EQ(Resources::LoadText("appConfig.json"), "{\"LogEnable\":true}");
    // A name without its extension finds the same file.
    EXPECT_EQ(Resources::LoadText("appConfig"), "{\"LogEnable\":true}");
    EXPECT_EQ(Resources::LoadText("docs/catalogue.xml"), "<list/>");
    // A registered text wins over the shipped file of the same name, even though that file was
    // already loaded above.
    Resources::RegisterText("appConfig.json", "{}");
    EXPECT_EQ(Resources::LoadText("appConfig.json"), "{}");
    EXPECT_FALSE(Resources::LoadText("missing.json").has_value());
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    Log::Capture capture;
    // "docs//catalogue.xml" would open an existing file on Linux, so its refusal shows that the
    // form of the path is judged and not only where it leads.
    for (const char* bad : {"../outside.txt", "docs/../../outside.txt", "/etc/passwd",
                            "docs//catalogue.xml", "docs\\catalogue.xml"})
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
    EXPECT_TRUE(capture.Contains("refused", Log::Level::Warning));
    EXPECT_TRUE(Resources::IsSafeRelativePath("a/b.json"));
}

}  // namespace

namespace {

TEST_F(ResourcesTest, PicturesAreDecodedFromShippedFilesOnce) {
    Texture red(2, 1);
    // Each pixel takes four bytes, so the two pixels start at offsets 0 and 4. Setting the first
    // and fourth byte of each gives opaque red.
    for (size_t i = 0; i < red.pixels.size(); i += 4)
        red.pixels[i] = red.pixels[i + 3] = 255;
    std::vector<std::uint8_t> png = ImageCodec::EncodePng(red);
    ASSERT_FALSE(png.empty());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "docs" / "icon.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Has the right extension but no picture inside, so the load gets as far as the decoder and
    // fails there.
    std::ofstream(dir / "docs" / "broken.png") << "not a picture";

    // Found without the .png extension, as with texts.
    TexturePtr icon = Resources::LoadTexture("docs/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 2);
    EXPECT_EQ(icon->pixels[0], 255);
    EXPECT_EQ(Resources::LoadTexture("docs/icon"), icon);  // cached
    Log::Capture capture;
    EXPECT_EQ(Resources::LoadTexture("docs/broken.png"), nullptr);
    EXPECT_TRUE(capture.Contains("not decoded", Log::Level::Warning));
    EXPECT_EQ(Resources::LoadTexture("../icon.png"), nullptr);
}

}  // namespace
