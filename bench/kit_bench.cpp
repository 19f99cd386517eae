// The kit's hot paths: reading a catalogue document, the weighted pick's draw, an analytics
// line, and a local-file web request round trip.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "kit/selfads/SelfAdsCatalogue.h"
#include "kit/selfads/SelfAdsMgr.h"
#include "platform/services/Backend.h"
#include "platform/services/Http.h"

namespace {

// Times catalogue parsing, weight draws, seed generation, event logging and file requests. The XML
// built here is both the parser's input and the body of the file that the request benchmark reads,
// so its size sets the cost of both.
std::string Catalogue(int games) {
    std::string xml = "<GamesConfig><Version>3</Version><Games>";
    for (int i = 0; i < games; ++i)
        xml += "<Game><Name>Game " + std::to_string(i) + "</Name><Pacakge>com.studio.g" +
               std::to_string(i) + "</Pacakge><Icon>g" + std::to_string(i) +
               "_icon.png</Icon><IconURL>https://cdn.example/g" + std::to_string(i) +
               "_icon.png</IconURL><Image>g" + std::to_string(i) +
               "_image.png</Image><Weight>2.5</Weight></Game>";
    return xml + "</Games></GamesConfig>";
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string xml = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int n = 0;
        // The callback only counts, so the time is that of the parser and the entries it hands
        // over.
        QorinSDK::SelfAds::ParseCatalogueGames(xml, [&](QorinSDK::SelfAds::SelfAdPtr) { ++n; });
        benchmark::DoNotOptimize(n);
    }
    // Iterations times document size gives bytes per second, which makes the 5-game and 100-game
    // runs comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(5)->Arg(100);

void BM_PickDrawFreshGenerator(benchmark::State& state) {
    int seed = 1;
    // The seed rises by one per draw, so successive draws differ; 250 equals the total weight of
    // 100 catalogue entries at 2.5 each.
    for (auto _ : state)
        benchmark::DoNotOptimize(QorinSDK::SelfAds::SelfAdsMgr::DrawWeight(250.0f, seed++));
}
BENCHMARK(BM_PickDrawFreshGenerator);

void BM_StrongSeed(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QorinSDK::SelfAds::SelfAdsMgr::GetRandomSeed());
}
BENCHMARK(BM_StrongSeed);

void BM_AnalyticsLine(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "rl_bench_events.jsonl";
    auto& sink = engine::backend::Analytics();
    sink.Configure(file);
    sink.SetCollectionEnabled(true);
    for (auto _ : state)
        sink.LogEvent("SelfAds_UpdateRemoteSelfAdsXMLData_7");
    // Collection is turned off on the shared sink before its file is removed, so later events are
    // not meant for a deleted file.
    sink.SetCollectionEnabled(false);
    std::filesystem::remove(file);
}
BENCHMARK(BM_AnalyticsLine);

void BM_LocalFileRequest(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "rl_bench_request.txt";
    // The temporary stream closes at the end of this statement, so the whole document is written
    // before the first request reads it.
    std::ofstream(file) << Catalogue(5);
    for (auto _ : state) {
        auto r = engine::WebRequest::Get(file.string());
        // Waiting inside the loop makes each iteration one complete request, with no overlap
        // between them.
        r->Wait();
        benchmark::DoNotOptimize(r->bytes().size());
    }
    engine::Http::Pump();
    std::filesystem::remove(file);
}
BENCHMARK(BM_LocalFileRequest);

}  // namespace

BENCHMARK_MAIN();
