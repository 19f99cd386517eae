/*
 * Keeps the promoted games on one weight line and picks among them at random. Init loads the
 * shipped list, then the stored remote list, whose slices begin where the shipped ones end, so
 * that order matters. A remote document offered later must have a higher version and parse
 * completely before it is saved and replaces the remote list. Each successful remote parse starts
 * fetching missing pictures or prefetching those on disk. A pick draws a whole number below the
 * total weight and returns the game whose slice holds it.
 */
#include "kit/selfads/SelfAdsMgr.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "kit/config/SDKConfig.h"
#include "kit/selfads/SelfAdsCatalogue.h"
#include "kit/tools/FileMgr.h"
#include "kit/tools/HttpDownload.h"
#include "kit/tools/PictureCache.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/services/ImageCodec.h"

namespace QorinSDK::SelfAds {

using QorinSDK::Analytics::Analytics;

engine::Ref<SelfAdsMgr> SelfAdsMgr::m_Instance;

namespace {
// to_chars gives the shortest text that reads back as the same float, independent of locale, so
// 0.1f prints as "0.1".
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string BytesToText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// Looks for the held reference first, then for a component already in the scene, and creates one
// only when both fail. That keeps a manager placed in a scene from being doubled.
SelfAdsMgr& SelfAdsMgr::Instance() {
    if (auto* live = m_Instance.get())
        return *live;
    if (auto* found = engine::FindObjectOfType<SelfAdsMgr>(true)) {
        m_Instance = found;
        return *found;
    }
    auto* go = engine::GameObject::Create("SelfAdsMgr");
    engine::DontDestroyOnLoad(go);
    auto* created = go->AddComponent<SelfAdsMgr>();
    m_Instance = created;
    created->Init();  // no-op when Awake already ran it
    return *created;
}

// Drops only the reference. The component itself is not destroyed, so Instance() may find it
// again.
void SelfAdsMgr::ResetForTests() {
    m_Instance.reset();
}

// The first component to wake becomes the instance; a later one doesn't displace it.
void SelfAdsMgr::Awake() {
    if (!m_Instance)
        m_Instance = this;
    Init();
}

void SelfAdsMgr::OnDestroy() {
    // Only the registered component clears the reference, so destroying another one leaves the
    // live instance in place.
    if (m_Instance.get() == this)
        m_Instance.reset();
}

void SelfAdsMgr::Init() {
    if (initialised_)
        return;
    // Set before any work, so a nested call returns at once and a failed start is not repeated.
    initialised_ = true;
    Analytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitSelfAds)});
    try {
        std::optional<std::string> local = engine::Resources::LoadText(GameAdsXmlPath);
        if (!local)
            throw CatalogueError(
                "System.NullReferenceException",
                std::string("The text resource ") + GameAdsXmlPath + " is missing.");
        // Local must come before remote, because AddRemote reads the end of the local weight line.
        // Catalogue errors in either document are caught and reported inside ParsingXMLData, so
        // the CatalogueError handler below serves the missing text resource.
        ParsingLocalXMLData(local);
        ParsingRemoteXMLData(GetLocalRemoteXmlData());
        Analytics::Event(
            {Name(EventType::InitSDK), Name(InitSDKEnum::InitSelfAds), Name(Result::Success)});
    } catch (const CatalogueError& e) {
        engine::Log::Error(std::string("SelfAds: Init Error: ") + e.what());
        Analytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitSelfAds),
                          Name(Result::Failed), e.fullType},
                         {2});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SelfAds: Init Error: ") + e.what());
        Analytics::Event({Name(EventType::InitSDK), Name(InitSDKEnum::InitSelfAds),
                          Name(Result::Failed), "System.Exception"},
                         {2});
    }
}

// True for the game that is running, which both add methods then leave out, so it takes no part of
// the weight line.
bool SelfAdsMgr::IsOwnPackage(const SelfAd& ad) const {
    const std::string own = Config::SDKConfig::Instance().PackageName();
    if (ad.Pacakge() != own)
        return false;
    engine::Log::Info("SelfAds: SelfAd Pacakge Equals SDKConfig Package, package: " + own);
    return true;
}

namespace {
std::string Describe(const SelfAd& ad) {
    return "SelfAds: Name: " + ad.Name() + " ,SelfAds: Pacakge: " + ad.Pacakge() +
           " ,SelfAds: Icon: " + ad.Icon() + " ,SelfAds: Image: " + ad.Image() +
           " ,SelfAds: Weight: " + FloatText(ad.Weight());
}

// A negative weight puts the slice's end before its start, so no draw falls in it, and the next
// slice starts lower. Weights 5, -2, 4 give [0,5), [5,3), [3,7); draws 3 and 4 still go to the
// first game, because PickAt takes the first match.
void WarnIfNegativeWeight(const SelfAd& ad) {
    if (ad.Weight() < 0)
        engine::Log::Warning("SelfAds: negative Weight " + FloatText(ad.Weight()) + " of " +
                             ad.Name() + " (" + ad.Pacakge() + "); this game is never picked");
}
}  // namespace

// Appends the game's slice right after the previous one: weights 3 and 2 become [0,3) and [3,5).
// The start must be read before push_back, while back() is still the previous game.
void SelfAdsMgr::AddLocal(SelfAdPtr ad) {
    if (IsOwnPackage(*ad))
        return;
    WarnIfNegativeWeight(*ad);
    ad->WeightStart(SelfAdsList.empty() ? 0.0f : SelfAdsList.back()->WeightEnd());
    ad->WeightEnd(ad->WeightStart() + ad->Weight());
    engine::Log::Info("SelfAds: Local Game:  ," + Describe(*ad));
    SelfAdsList.push_back(std::move(ad));
}

// Continues the last remote slice, or the local line for the first remote game. With locals ending
// at 5, a remote weight of 4 becomes [5,9). The remote flag makes GetSprite look in the data
// directory instead of the bundled resources.
void SelfAdsMgr::AddRemote(SelfAdPtr ad) {
    if (IsOwnPackage(*ad))
        return;
    WarnIfNegativeWeight(*ad);
    float start = 0;
    if (!RemoteSelfAdsList.empty())
        start = RemoteSelfAdsList.back()->WeightEnd();
    else if (!SelfAdsList.empty())
        start = SelfAdsList.back()->WeightEnd();
    ad->WeightStart(start);
    ad->IsRemote(true);
    ad->WeightEnd(ad->WeightStart() + ad->Weight());
    engine::Log::Info("SelfAds: Remote Game: ," + Describe(*ad));
    RemoteSelfAdsList.push_back(std::move(ad));
}

// The last slice's end is the sum of all weights. The remote end already includes the local part,
// so the two must not be added.
float SelfAdsMgr::TotalWeight() const {
    if (!RemoteSelfAdsList.empty())
        return RemoteSelfAdsList.back()->WeightEnd();
    if (!SelfAdsList.empty())
        return SelfAdsList.back()->WeightEnd();
    return 0;
}

// Games reach the callback while the document is being read, so those before a fault stay added.
// parseComplete runs only after a full read; a null document does nothing.
void SelfAdsMgr::ParsingXMLData(const std::optional<std::string>& xmlData,
                                const std::function<void(SelfAdPtr)>& addSelfAdToList,
                                const std::function<void()>& parseComplete) {
    if (!xmlData)
        return;
    try {
        ParseCatalogueGames(*xmlData, addSelfAdToList);
    } catch (const CatalogueError& e) {
        engine::Log::Error(std::string("SelfAds: ") + e.what());
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::ParsingXMLData),
                          Name(Result::Failed), e.fullType},
                         {2});
        return;
    }
    if (parseComplete)
        parseComplete();
}

// Has no completion step, since local pictures are loaded from bundled resources and need no
// download.
void SelfAdsMgr::ParsingLocalXMLData(const std::optional<std::string>& xml) {
    ParsingXMLData(xml, [this](SelfAdPtr ad) { AddLocal(std::move(ad)); }, {});
}

void SelfAdsMgr::ParsingRemoteXMLData(const std::optional<std::string>& xml) {
    if (!xml)
        return;
    // AddRemote appends, so without this the old games would remain and the new slices would start
    // after them. A null document returns earlier and keeps the current list.
    RemoteSelfAdsList.clear();
    ParsingXMLData(
        xml, [this](SelfAdPtr ad) { AddRemote(std::move(ad)); }, [this] { DownloadRemoteData(); });
}

std::string SelfAdsMgr::RemoteDataPath() const {
    return Tools::SdkTools::PathForFile(RemoteSelfAdsXMLData);
}

std::optional<std::string> SelfAdsMgr::GetLocalRemoteXmlData() {
    const std::string path = RemoteDataPath();
    Tools::FileMgr files;
    if (!files.Exists(path)) {
        // The normal state until the first remote copy arrives (every fresh install): a line
        // for the log file, not a warning on the player's terminal.
        engine::Log::Info("SelfAds: " + path + " File Not Exist");
        return std::nullopt;
    }
    auto bytes = files.ReadFile(path);
    if (!bytes) {
        engine::Log::Error("SelfAds: cannot read " + path);
        return std::nullopt;
    }
    return BytesToText(*bytes);
}

// Gives -1 when there is no stored copy or it can't be read, so a first remote document of version
// 0 is already accepted.
int SelfAdsMgr::CurRemoteSelfAdsXMLDataVersion() {
    const std::string path = RemoteDataPath();
    Tools::FileMgr files;
    if (!files.Exists(path)) {
        // The normal state until the first remote copy arrives (every fresh install): a line
        // for the log file, not a warning on the player's terminal.
        engine::Log::Info("SelfAds: " + path + " File Not Exist");
        return -1;
    }
    auto bytes = files.ReadFile(path);
    if (!bytes) {
        engine::Log::Error("SelfAds: cannot read " + path);
        return -1;
    }
    return GetSelfAdsXMLDataVersion(BytesToText(*bytes));
}

// Failure becomes -1 here as well. With nothing stored, an offered document without a usable
// version compares as -1 against -1 and is dropped.
int SelfAdsMgr::GetSelfAdsXMLDataVersion(const std::optional<std::string>& text) {
    if (!text)
        return -1;
    try {
        return ParseCatalogueVersion(*text);
    } catch (const CatalogueError& e) {
        engine::Log::Error(std::string("SelfAds: ") + e.what());
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::GetSelfAdsXMLDataVersion),
                          Name(Result::Failed), e.shortType()},
                         {2});
        return -1;
    }
}

void SelfAdsMgr::SaveRemoteSelfAdsXMLData(const std::string& text) {
    Tools::FileMgr().SaveFile(std::vector<std::uint8_t>(text.begin(), text.end()),
                              RemoteDataPath());
}

void SelfAdsMgr::HandleRemoteSelfGamesConfig(const std::optional<std::string>& text) {
    if (!text)
        return;
    const int current = CurRemoteSelfAdsXMLDataVersion();
    engine::Log::Info("SelfAds: curRemoteSelfAdsXMLDataVersion: " + std::to_string(current));
    const int offered = GetSelfAdsXMLDataVersion(text);
    engine::Log::Info("SelfAds: remoteSelfAdsXMLDataVersion: " + std::to_string(offered));
    // With version 3 stored, an offered 3 stops here and a 4 goes on.
    if (offered <= current)
        return;
    // A copy whose games cannot all be read is refused before it replaces the stored one:
    // stored, its version would lock out every later fix of the same version.
    try {
        // A trial read that discards its games. It runs before the live remote list is touched,
        // because ParsingRemoteXMLData clears that list before it parses.
        ParseCatalogueGames(*text, [](SelfAdPtr) {});
    } catch (const CatalogueError& e) {
        engine::Log::Error(std::string("SelfAds: ") + e.what());
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::ParsingXMLData),
                          Name(Result::Failed), e.fullType},
                         {2});
        return;
    }
    Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::UpdateRemoteSelfAdsXMLData),
                      std::to_string(offered)});
    SaveRemoteSelfAdsXMLData(*text);
    // Rebuilds the remote list from the same text and, on success, starts the picture downloads.
    ParsingRemoteXMLData(text);
}

// Fetches one picture unless it is on disk or already on its way. A later call, such as the next
// start's parse of the stored list, tries again for a picture that never arrived.
void SelfAdsMgr::DownloadPicture(const std::string& fileName, const std::string& url) {
    if (url.empty())
        return;
    // The name comes from a remote document and becomes part of a file path, so it is checked
    // before PathForFile.
    if (!SelfAd::IsPlainPictureFileName(fileName)) {
        engine::Log::Warning("SelfAds: picture name is not a plain file name, skipped: " +
                             fileName);
        return;
    }
    const std::string path = Tools::SdkTools::PathForFile(fileName);
    // Keyed by path, so two games naming the same file, or one using it as both icon and image,
    // cause a single download.
    if (downloading_.count(path))
        return;
    if (Tools::FileMgr().Exists(path)) {
        Tools::PictureCache::Instance().Prefetch(path);  // decoded off the main thread now
        return;
    }
    // Inserted before the download starts, so the erase in its callback can't come first.
    downloading_.insert(path);
    // The callback may run after this component is gone; the reference then yields null and the
    // erase is skipped.
    engine::Ref<SelfAdsMgr> self(this);
    StartCoroutine(
        Tools::HttpDownload::GetData(url, [self, path](const std::vector<std::uint8_t>* data) {
            // Cleared before the null check, so a failed download doesn't block a later attempt
            // for this path.
            if (auto* mgr = self.get())
                mgr->downloading_.erase(path);
            if (!data)
                return;
            // Only a picture within the ad limits is cached: the cache is never refreshed, so
            // an error page saved here would hide the game's picture for good. The decode runs
            // on the picture worker, and its texture is kept for the panels.
            Tools::PictureCache::Instance().Store(
                path, *data, [path, bytes = *data] { Tools::FileMgr().SaveFile(bytes, path); });
        }));
}

void SelfAdsMgr::DownloadRemoteData() {
    try {
        // Copy: a download finishing inside this loop must not disturb the iteration.
        const auto entries = RemoteSelfAdsList;
        for (const auto& ad : entries) {
            DownloadPicture(ad->Icon(), ad->IconURL());
            DownloadPicture(ad->Image(), ad->ImageURL());
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SelfAds: ") + e.what());
        Analytics::Event({Name(EventType::SelfAds), Name(SelfAdsEnum::DownloadRemoteData),
                          Name(Result::Failed), "Exception"},
                         {2});
    }
}

// Builds a seed from four secure random bytes. The first byte is the lowest, so the result doesn't
// depend on the machine's byte order, and memcpy keeps the bit pattern: 01 00 00 80 gives
// 0x80000001, which is -2147483647.
int SelfAdsMgr::GetRandomSeed() {
    std::uint8_t bytes[4] = {};
    engine::SecureRandom::Fill(bytes, sizeof bytes);
    const std::uint32_t u =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    std::int32_t s;
    std::memcpy(&s, &u, sizeof s);
    return s;
}

// A total of 7.9 becomes n = 7 and yields 0 to 6. A given seed repeats its result only within one
// standard library, since the distribution's algorithm is not fixed by the standard.
int SelfAdsMgr::DrawWeight(float total, int seed) {
    // Truncation toward zero; totals that are not finite or beyond int range are clamped so
    // the conversion is always defined.
    int n = 0;
    // NaN fails this comparison and leaves n at 0. INT_MAX as a float rounds up to 2147483648, so
    // every total that doesn't fit an int takes the clamp.
    if (total >= 1.0f)
        n = total >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(total);
    if (n <= 0)
        return 0;
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    // Both bounds are inclusive, hence n - 1: a draw equal to n could lie past the last slice.
    std::uniform_int_distribution<int> draw(0, n - 1);
    return draw(generator);
}

// Slices include their start but not their end, so with [0,3) and [3,5) a draw of 3 picks the
// second game. Draws are whole numbers, so a slice such as [0.5,0.9) is never hit.
SelfAdPtr SelfAdsMgr::PickAt(int r) const {
    const float w = static_cast<float>(r);
    for (const auto& ad : SelfAdsList)
        if (ad->IsInWeight(w)) {
            engine::Log::Info("SelfAds: Get Self Ad:" + ad->Name() + " at Local Config");
            return ad;
        }
    for (const auto& ad : RemoteSelfAdsList)
        if (ad->IsInWeight(w)) {
            engine::Log::Info("SelfAds: Get Self Ad:" + ad->Name() + " at Remote Config");
            return ad;
        }
    // Reached when no slice holds the draw, for example when all weights are 0: the draw is 0 and
    // every slice is empty. Null is left for the case where both lists are empty.
    if (!SelfAdsList.empty())
        return SelfAdsList.front();
    if (!RemoteSelfAdsList.empty())
        return RemoteSelfAdsList.front();
    return nullptr;
}

// Takes a new seed for each pick, so successive picks are independent and the same game can come
// up twice running.
SelfAdPtr SelfAdsMgr::GetSelfAd() {
    const float total = TotalWeight();
    engine::Log::Info("SelfAds: TotalWeight:" + FloatText(total));
    const int r = DrawWeight(total, GetRandomSeed());
    engine::Log::Info("SelfAds: Random Weight Value:" + std::to_string(r));
    return PickAt(r);
}

void SelfAdsMgr::OpenSelfAdMarket() {
    // With no games in either list the pick is null and nothing opens.
    if (auto ad = GetSelfAd())
        Tools::SdkTools::Download(ad->Pacakge());
}

// Each call creates a new canvas that survives scene changes, so callers that want to reuse one
// must keep it. Null means the template is missing or could not be instantiated.
engine::GameObject* SelfAdsMgr::GetCanvas(const std::string& canvas) {
    auto prefab = engine::Resources::LoadPrefab(canvas);
    if (!prefab) {
        engine::Log::Error("SelfAds: canvas template missing: " + canvas);
        return nullptr;
    }
    engine::GameObject* go = prefab->Instantiate();
    if (go)
        engine::DontDestroyOnLoad(go);
    return go;
}

}  // namespace QorinSDK::SelfAds
