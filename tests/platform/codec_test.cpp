// JSON and XML readers and the picture codec, on the inputs the game meets.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <fstream>
#include <iterator>

#include "platform/services/ImageCodec.h"
#include "platform/services/JsonValue.h"
#include "platform/services/XmlDocument.h"

namespace {

TEST(JsonValue, ReadsTypedMembersWithFallbacks) {
    auto v = engine::JsonValue::Parse(R"({"a": true, "s": "x", "n": 2.5, "o": {"k": "v"}})");
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)["a"].asBool());
    EXPECT_EQ((*v)["s"].asString(), "x");
    EXPECT_EQ((*v)["n"].asNumber(), 2.5);
    EXPECT_EQ((*v)["o"]["k"].asString(), "v");
    EXPECT_FALSE((*v)["missing"].asBool(false));
    EXPECT_EQ((*v)["a"].asString("fb"), "fb") << "a bool is not a string";
    // Keys come back sorted, not in the order of the text, which has s before n.
    EXPECT_EQ(v->keys(), (std::vector<std::string>{"a", "n", "o", "s"}));
}

TEST(JsonValue, MalformedTextGivesNoValue) {
    // The last input is a byte that cannot occur in UTF-8. Each failure must also fill in the
    // error text.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "\xff"}) {
        std::string err;
        EXPECT_FALSE(engine::JsonValue::Parse(bad, &err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

// The JSON library copies and prints values recursively: a document as deep as an outside
// server likes would overflow the stack, so depth is capped before parsing.
TEST(JsonValue, NestingBeyondTheCapIsRefused) {
    // Repeats the opening text depth times, then the closing text as often; an empty closing text
    // leaves the document unfinished.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += open;
        for (int i = 0; i < depth; ++i)
            s += close;
        return s;
    };
    // Exactly at the cap is still accepted; the first case below is one level more.
    EXPECT_TRUE(engine::JsonValue::Parse(nested(engine::kMaxJsonDepth, "[", "]")));
    for (const std::string& deep : {nested(engine::kMaxJsonDepth + 1, "[", "]"),
                                    nested(200000, "{\"a\":", "}"), nested(200000, "[", "")}) {
        std::string err;
        EXPECT_FALSE(engine::JsonValue::Parse(deep, &err));
        // The third document is never closed, yet the error must be about depth: the check comes
        // before the parser can complain about the missing ends.
        EXPECT_NE(err.find("deeper"), std::string::npos) << err;
    }
    // Brackets inside strings are text, not nesting.
    const std::string inString = "{\"a\": \"" + std::string(1000, '[') + "\\\"\"}";
    auto v = engine::JsonValue::Parse(inString);
    ASSERT_TRUE(v);
    // 1000 brackets and one escaped quote. The quote checks that the depth count does not take it
    // for the end of the string.
    EXPECT_EQ((*v)["a"].asString().size(), 1001u);
}

TEST(JsonObjectWriter, EscapesAndRoundTrips) {
    engine::JsonObjectWriter params;
    // A quote, a line break and a backslash each need escaping to survive the way through the
    // parser.
    params.Add("q", "a\"b\n\\");
    engine::JsonObjectWriter w;
    w.Add("time", 1.5).Add("name", "x").AddObject("params", params);
    auto back = engine::JsonValue::Parse(w.str());
    ASSERT_TRUE(back) << w.str();
    EXPECT_EQ((*back)["params"]["q"].asString(), "a\"b\n\\");
    EXPECT_EQ((*back)["time"].asNumber(), 1.5);
}

TEST(XmlDocument, InnerTextJoinsAllTextBeneath) {
    auto d = engine::XmlDocument::Parse("<R><A>one<b>two</b><![CDATA[<3>]]></A><A>x</A></R>");
    ASSERT_TRUE(d.ok()) << d.error();
    // The path matches two A elements and select gives the first, so the x of the second is not in
    // the text.
    EXPECT_EQ(d.select("R/A").innerText(), "onetwo<3>");
    EXPECT_EQ(d.select("R").children().size(), 2u);
    EXPECT_FALSE(d.select("R/Missing"));
}

TEST(XmlDocument, InnerTextWalksNestedElementsInDocumentOrder) {
    auto d =
        engine::XmlDocument::Parse("<R><A>1<b>2<c>3</c><c/>4</b>5</A><A>6<d><e>7</e></d></A></R>");
    ASSERT_TRUE(d.ok()) << d.error();
    // The digits are numbered in reading order; text after a closed child, such as 4 and 5, must
    // come after the child's own.
    EXPECT_EQ(d.select("R").innerText(), "1234567");
    EXPECT_EQ(d.select("R/A/b").innerText(), "234");
    EXPECT_EQ(d.select("R/A/b/c").innerText(), "3");
}

// A catalogue of 200,000 nested elements inside one field once overflowed the stack while its
// text was gathered; now such a document is refused as soon as it is read.
TEST(XmlDocument, NestingBeyondTheCapIsRefused) {
    // Puts depth elements inside four fixed ones, so the deepest level is depth + 4.
    auto nested = [](int depth) {
        std::string s = "<GamesConfig><Games><Game><Name>";
        for (int i = 0; i < depth; ++i)
            s += "<a>";
        s += "x";
        for (int i = 0; i < depth; ++i)
            s += "</a>";
        return s + "</Name></Game></Games></GamesConfig>";
    };
    // Four less for the fixed elements: the document is exactly as deep as allowed.
    auto ok = engine::XmlDocument::Parse(nested(engine::XmlDocument::kMaxDepth - 4));
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok.select("GamesConfig/Games/Game/Name").innerText(), "x");
    for (int depth : {engine::XmlDocument::kMaxDepth, 200000}) {
        auto deep = engine::XmlDocument::Parse(nested(depth));
        EXPECT_FALSE(deep.ok()) << depth;
        EXPECT_NE(deep.error().find("deeper"), std::string::npos) << deep.error();
        // A refused document can still be queried and gives empty text, so a caller is not left
        // with half a tree.
        EXPECT_EQ(deep.select("GamesConfig/Games/Game/Name").innerText(), "");
    }
}

TEST(XmlDocument, MalformedTextIsReported) {
    // The last input has a declaration but no root element.
    for (const char* bad : {"", "<a>", "<a></b>", "text only", "<?xml version='1.0'?>"}) {
        auto d = engine::XmlDocument::Parse(bad);
        EXPECT_FALSE(d.ok()) << bad;
        EXPECT_FALSE(d.error().empty());
    }
}

TEST(ImageCodec, PngRoundTripsPixels) {
    engine::Texture t(3, 2);
    // 3 x 2 pixels of 4 bytes are 24 values, up to 23 x 11 = 253, so no value wraps. Alpha varies
    // too and must come back unchanged.
    for (size_t i = 0; i < t.pixels.size(); ++i)
        t.pixels[i] = static_cast<std::uint8_t>(i * 11);
    auto png = engine::ImageCodec::EncodePng(t);
    ASSERT_FALSE(png.empty());
    auto back = engine::ImageCodec::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, t.pixels);
}

TEST(ImageCodec, RejectsNonPictures) {
    std::string err;
    EXPECT_FALSE(engine::ImageCodec::Decode(std::vector<std::uint8_t>{1, 2, 3, 4}, &err));
    EXPECT_FALSE(err.empty());
    // Empty input is refused as well, here without an error string to fill.
    EXPECT_FALSE(engine::ImageCodec::Decode(std::vector<std::uint8_t>{}));
}

// A flat-coloured JPEG made by the system's encoder.
std::vector<std::uint8_t> FlatJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
    tjhandle tj = tjInitCompress();
    // Starts as null so that the library allocates the output, which therefore has to be released
    // with tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Full colour resolution and quality 95 keep a flat colour within a few steps of the original;
    // a row pitch of 0 means tightly packed rows.
    const int rc = tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
    std::vector<std::uint8_t> jpeg;
    // On failure the result stays empty, which the callers assert against.
    if (rc == 0)
        jpeg.assign(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

TEST(ImageCodec, JpegDecodesToItsColours) {
    const auto jpeg = FlatJpeg(16, 8, 200, 40, 90);
    ASSERT_FALSE(jpeg.empty());
    auto t = engine::ImageCodec::Decode(jpeg);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 16);
    EXPECT_EQ(t->height, 8);
    // JPEG is lossy, so the colours may be off by 3. It has no alpha, and the decoder fills in
    // 255.
    EXPECT_NEAR(t->pixels[0], 200, 3);
    EXPECT_NEAR(t->pixels[1], 40, 3);
    EXPECT_NEAR(t->pixels[2], 90, 3);
    EXPECT_EQ(t->pixels[3], 255);
}

TEST(ImageCodec, JpegAboveTheLimitsIsRefusedBeforeDecoding) {
    const auto jpeg = FlatJpeg(64, 16, 1, 2, 3);
    std::string err;
    // The width of 64 is over the limit of 32 while the height of 16 is not: one side is enough to
    // refuse.
    EXPECT_FALSE(engine::ImageCodec::DecodeWithin(jpeg, {.maxSide = 32}, &err));
    EXPECT_NE(err.find("too large"), std::string::npos) << err;
}

// A damaged JPEG found by fuzzing: the old decoder read freed memory on it (the sanitizer
// build shows it); it must be refused or decoded, never read out of bounds.
TEST(ImageCodec, DamagedJpegIsHandledSafely) {
    std::ifstream in(
        std::string(REDLINE_SOURCE_DIR) + "/fuzz/corpus/fuzz_image_codec/damaged-jpeg-huffman.jpg",
        std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that was not found would read as empty, and the test would then pass without the
    // damaged data.
    ASSERT_FALSE(bytes.empty());
    std::string err;
    auto t = engine::ImageCodec::Decode(bytes, &err);
    // Either outcome is accepted, but a refusal must say why.
    EXPECT_TRUE(t || !err.empty());
    // Cut short anywhere, it is still handled.
    for (size_t cut = 4; cut < bytes.size(); cut += 61)
        engine::ImageCodec::Decode(bytes.data(), cut, &err);
}

TEST(ImageCodec, BilinearResizeInterpolatesBetweenPixels) {
    engine::Texture t(2, 1);
    // Two RGBA pixels, with red going from 0 to 200.
    t.pixels = {0, 0, 0, 255, 200, 100, 50, 255};
    auto wide = engine::ImageCodec::ResizeBilinear(t, 4, 1);
    ASSERT_EQ(wide.width, 4);
    // Pixel centres at 0.25 and 0.75 of the gap: first and last keep the ends.
    EXPECT_EQ(wide.pixels[0], 0);
    // Every fourth byte is red. The four new centres fall at -0.25, 0.25, 0.75 and 1.25 of the old
    // ones: 0.25 x 200 = 50, 0.75 x 200 = 150, and the outer two are held to the ends.
    EXPECT_EQ(wide.pixels[4], 50);
    EXPECT_EQ(wide.pixels[8], 150);
    EXPECT_EQ(wide.pixels[12], 200);
    // At the same size the centres coincide, so the pixels must come back unchanged.
    auto same = engine::ImageCodec::ResizeBilinear(t, 2, 1);
    EXPECT_EQ(same.pixels, t.pixels);
}

}  // namespace
