// The partner feed's costs: reading a feed document (envelope included) and one GUI pass of
// the partner layer with a row of buttons and the full-screen picture up.
#include <benchmark/benchmark.h>

#include "content/PartnerAdsContent.h"
#include "partnerfeed/AdsWL.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/JsonValue.h"

namespace {

// Entry 0 gets adtype 1 and the others adtype 0, so Feed(3) holds one entry of type 1 followed by
// two of type 0.
std::string Feed(int ads) {
    std::string xml = "<game><id>7</id><MenuShowPos>25,25</MenuShowPos><ads>";
    for (int i = 0; i < ads; ++i)
        xml += "<ad><adtype>" + std::string(i == 0 ? "1" : "0") + "</adtype><name>Game " +
               std::to_string(i) + "</name><package>com.partner.g" + std::to_string(i) +
               "</package><img>https://cdn.example/g" + std::to_string(i) +
               ".png</img><filename>g" + std::to_string(i) +
               ".png</filename><MenuShow>true</MenuShow><showinterval>180</showinterval>"
               "<showcount>2</showcount></ad>";
    return xml + "</ads></game>";
}

void BM_ReadFeedResponse(benchmark::State& state) {
    engine::Log::enabled(false);
    // The XML travels as a quoted JSON string inside the envelope. It is built once, before the
    // loop, so its construction is not timed.
    const std::string body = "{\"rc\":0,\"msg\":\"ok\",\"data\":" +
                             engine::JsonQuote(Feed(static_cast<int>(state.range(0)))) + "}";
    AdsWL feed;
    for (auto _ : state) {
        // The parsed entries live in static members, so they are reset before each pass. The reset
        // itself falls inside the timed loop.
        AdsWL::ResetForTests();
        const RMD r = feed.getRMD(body);
        benchmark::DoNotOptimize(feed.ParseWeaponsXml(r.data.asString()));
    }
    // Counts the whole envelope, so the rate includes undoing the JSON quoting as well as reading
    // the XML.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
    engine::Log::enabled(true);
}
BENCHMARK(BM_ReadFeedResponse)->Arg(5)->Arg(50);

void BM_PartnerLayerFrame(benchmark::State& state) {
    engine::Engine::Reset();
    WLTAds::ResetForTests();
    engine::Log::enabled(false);
    content::BuildPartnerAds();
    engine::Engine::Get().Tick(1.0 / 60.0);
    AdsWL feed;
    feed.ParseWeaponsXml(Feed(static_cast<int>(state.range(0))));
    // The full-screen entry needs a picture to show.
    AdsWL::gameWLManager.gameWLS[0].texture = content::DrawPartnerDefaultPicture(120);
    // Gives the layer a frame to put the picture up before the check below, so the loop measures
    // only later frames.
    engine::Engine::Get().Tick(1.0 / 60.0);
    // After SkipWithError the timed loop does not run its body, but the code below it still does,
    // so the engine and the log are restored either way.
    if (!engine::GameObject::Find("WLTAds/WLTFullPictures/WLTFull"))
        state.SkipWithError("the full-screen picture is not up");
    for (auto _ : state)
        engine::Engine::Get().Tick(1.0 / 60.0);
    engine::Engine::Reset();
    WLTAds::ResetForTests();
    engine::Log::enabled(true);
}
BENCHMARK(BM_PartnerLayerFrame)->Arg(3)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
