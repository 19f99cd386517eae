/*
 * Requests the partner feed, reads it into shared static state and caches it without its app
 * signature. getAds posts RequestBody and hands the reply to getAdsRet, which opens the JSON
 * envelope with getRMD and passes the XML inside it to ParseWeaponsXml. That fills gameWLManager
 * and AdsIds. Only a document that was read successfully goes on to CacheText and the cache file,
 * and picture downloads start last. The feed id kept in gameWLManager is sent back with the next
 * request.
 */
#include "partnerfeed/AdsWL.h"

#include <cctype>
#include <exception>
#include <limits>
#include <string_view>

#include "kit/tools/FileMgr.h"
#include "partnerfeed/AdsIds.h"
#include "partnerfeed/FeedServices.h"
#include "partnerfeed/FeedText.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Log.h"
#include "platform/services/SystemLanguage.h"
#include "platform/services/XmlDocument.h"
#include "race/GameR.h"

bool AdsWL::bTest = false;
std::string AdsWL::session;
// Stays -1 until a reply has been read, then holds that reply's rc.
int AdsWL::ret = -1;
std::shared_ptr<RMD> AdsWL::rmd;
GameWLManager AdsWL::gameWLManager;
bool AdsWL::bUpdateImageToBtn = false;

using partnerfeed::text::ParseBool;
using partnerfeed::text::ParseInt;
using partnerfeed::text::Trim;

namespace {

// Shared by the reader and by CacheText, so the element that is read as the signature is the one
// emptied in the cache.
constexpr std::string_view kAppSign = "chartboostappsign";

void Info(const std::string& line) {
    engine::Log::Info("AdsWL: " + line);
}

// The text of an element that holds only text. Markup inside a value is refused, so no value
// is ever gathered from nested elements.
std::string ValueOf(const engine::XmlNode& node) {
    // The exceptions thrown by these readers are meant for Guarded, which turns them into a
    // skipped element.
    if (!node.children().empty())
        throw std::invalid_argument("holds elements, not a value");
    return node.innerText();
}

int IntOf(const engine::XmlNode& node) {
    const std::string text = ValueOf(node);
    int value = 0;
    if (!ParseInt(text, value))
        throw std::invalid_argument("not a whole number");
    return value;
}

bool BoolOf(const engine::XmlNode& node) {
    const std::string text = ValueOf(node);
    bool value = false;
    if (!ParseBool(text, value))
        throw std::invalid_argument("not true or false");
    return value;
}

// "x,y": each part trimmed; part 0 sets x, part 1 sets y, a missing part leaves its coordinate.
void ReadPosition(const engine::XmlNode& node, engine::Vector2& pos) {
    const std::string text = ValueOf(node);
    size_t start = 0;
    // "12, 34" gives x 12 from the first piece, then start moves to 3 and " 34" is trimmed to give
    // y 34. A lone "12" stops after x, and a third part is never looked at. The bound allows start
    // to equal the size, which substr accepts, so a trailing comma yields an empty piece.
    for (int part = 0; part < 2 && start <= text.size(); ++part) {
        const size_t comma = text.find(',', start);
        const std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!ParseInt(Trim(piece), value))
            throw std::invalid_argument("part " + std::to_string(part) + " is not a whole number");
        (part == 0 ? pos.x : pos.y) = static_cast<float>(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    Info(node.name() + "=" + std::to_string(static_cast<int>(pos.x)) + "," +
         std::to_string(static_cast<int>(pos.y)));
}

// Limits a bad value to its own element: the exception becomes a warning that names the element,
// and the caller's loop goes on with the next one.
void Guarded(const engine::XmlNode& node, const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        engine::Log::Warning("AdsWL: skipped <" + node.name() + ">: " + e.what());
    }
}

// Each child is guarded separately, so a field that can't be read keeps its earlier or default
// value and the ad is still returned. Unknown names are passed over without a log line, and when a
// field is repeated the last readable one wins.
GameWL ReadAd(const engine::XmlNode& ad) {
    GameWL wl;
    for (const engine::XmlNode& c : ad.children()) {
        Guarded(c, [&] {
            const std::string n = c.name();
            if (n == "adtype") {
                wl.adtype = IntOf(c);
                Info("adtype=" + std::to_string(wl.adtype));
            } else if (n == "name") {
                wl.name = ValueOf(c);
                Info("name=" + wl.name);
            } else if (n == "package") {
                wl.package = ValueOf(c);
                Info("package=" + wl.package);
            } else if (n == "img") {
                wl.img = ValueOf(c);
                Info("img=" + wl.img);
            } else if (n == "filename") {
                wl.filename = ValueOf(c);
                Info("filename=" + wl.filename);
            } else if (n == "MenuShow") {
                wl.bMenuShow = BoolOf(c);
                Info(std::string("MenuShow=") + (wl.bMenuShow ? "true" : "false"));
            } else if (n == "StoreShow") {
                wl.bStoreShow = BoolOf(c);
                Info(std::string("StoreShow=") + (wl.bStoreShow ? "true" : "false"));
            } else if (n == "PlayShow") {
                wl.bPlayShow = BoolOf(c);
                Info(std::string("PlayShow=") + (wl.bPlayShow ? "true" : "false"));
            } else if (n == "ExitShow") {
                wl.bExitShow = BoolOf(c);
                Info(std::string("ExitShow=") + (wl.bExitShow ? "true" : "false"));
            } else if (n == "showinterval") {
                wl.showinterval = IntOf(c);
                Info("showinterval=" + std::to_string(wl.showinterval));
            } else if (n == "showcount") {
                wl.showcount = IntOf(c);
                Info("showcount=" + std::to_string(wl.showcount));
            }
        });
    }
    return wl;
}

void ReadId(const engine::XmlNode& c, std::string& id, const char* label) {
    id = Trim(ValueOf(c));
    Info(std::string(label) + "=" + id);
}

}  // namespace

std::string AdsWL::Server() {
    return partnerfeed::FeedEndpoint();
}

// Language is written as a number; the other values are text, including the version and the test
// flag. AdsWLVersion is the id of the last feed read, so after a feed with id 7 it is "7".
std::string AdsWL::RequestBody() {
    engine::JsonObjectWriter body;
    body.Add("ServerVersion", "1")
        .Add("AppVersion", "1")
        .Add("ApiLevel", "16")
        .Add("PackageName", GameR::packageName)
        .Add("Language", static_cast<int>(engine::CurrentSystemLanguage()))
        .Add("Platform", "Android")
        .Add("AdsWLVersion", std::to_string(gameWLManager.id))
        .Add("Test", bTest ? "True" : "False");
    return body.str();
}

engine::Task AdsWL::getAds() {
    // Runs before the endpoint checks, so it happens even when the request is then skipped.
    Reset2();
    const std::string url = Server();
    if (url.empty()) {
        Info("no feed endpoint is configured; the request is skipped");
        co_return;
    }
    if (!partnerfeed::IsRemoteAddress(url)) {
        engine::Log::Warning("AdsWL: the feed endpoint is not an http(s) address; skipped");
        co_return;
    }
    // The condition below captures its own copy of this handle, and the handle is used again after
    // the wait to read the result.
    auto request = partnerfeed::PostFeed(url, RequestBody());
    auto done = [request] { return request->isDone(); };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(done);
    if (!request->ok()) {
        engine::Log::Error("AdsWL: " + request->error());
        co_return;
    }
    getAdsRet(request->text());
}

// Turns the envelope into an RMD. When the reply isn't an object or rc isn't usable, the RMD is
// returned as constructed, with none of its fields set here.
RMD AdsWL::getRMD(const std::string& postRet) {
    RMD r;
    // The body carries the feed and its app signature: only its size is logged.
    Info("response of " + std::to_string(postRet.size()) + " bytes");
    std::string error;
    auto json = engine::JsonValue::Parse(postRet, &error);
    if (!json || !json->isObject()) {
        engine::Log::Warning("AdsWL: the response is not a JSON object" +
                             (error.empty() ? std::string() : ": " + error));
        return r;
    }
    const engine::JsonValue rc = (*json)["rc"];
    int code = 0;
    if (rc.isNumber()) {
        const double d = rc.asNumber();
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. Written as a negated "inside" test, it also refuses NaN. A value of 1.5
        // passes the range but casts to 1, which differs, so it is refused too.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
            d != static_cast<double>(static_cast<int>(d))) {
            engine::Log::Warning("AdsWL: \"rc\" is not a whole number");
            return r;
        }
        code = static_cast<int>(d);
    } else if (!rc.isString() || !ParseInt(rc.asString(), code)) {
        engine::Log::Warning("AdsWL: \"rc\" is not a whole number");
        return r;
    }
    r.setRc(code);
    const engine::JsonValue msg = (*json)["msg"];
    // Text is taken as it is and null becomes empty; anything else is kept as its JSON form, so a
    // number 5 becomes "5".
    r.setMsg(msg.isString() ? msg.asString() : msg.isNull() ? std::string() : msg.Dump());
    r.setData((*json)["data"]);
    return r;
}

// Each step depends on the one before, and the first that fails ends the run. An exception from
// any of them ends here as one error line, so it doesn't reach the coroutine that called.
void AdsWL::getAdsRet(const std::string& postRet) {
    try {
        rmd = std::make_shared<RMD>(getRMD(postRet));
        const std::string document = rmd->data.isString() ? rmd->data.asString() : std::string();
        Info("rc=" + std::to_string(rmd->rc) + " msg=" + rmd->msg +
             " data: " + std::to_string(document.size()) + " characters");
        // Stored before the test below, so callers can also see a non-zero code.
        ret = rmd->rc;
        // Zero is the only code whose data is read; any other leaves the current feed and its
        // cache as they are.
        if (rmd->rc != 0)
            return;
        if (!rmd->data.isString()) {
            engine::Log::Warning("AdsWL: the envelope's \"data\" is not a text");
            return;
        }
        if (!ParseWeaponsXml(document))
            return;
        // Replaced entries show their cached pictures until the new ones arrive.
        gameWLManager.loadTextures();
        bool ok = false;
        // ok starts false and is set by CacheText. A refused text is not written, so this step
        // leaves an existing cache file alone.
        const std::string cached = CacheText(document, &ok);
        if (ok) {
            const std::string path = partnerfeed::DataFilePath(kCacheFile);
            QorinSDK::Tools::FileMgr().SaveFile(
                std::vector<std::uint8_t>(cached.begin(), cached.end()), path);
        } else {
            engine::Log::Warning(
                "AdsWL: the feed is not cached (its app signature could not "
                "be left out)");
        }
        if (WLTAds::wltAds)
            WLTAds::wltAds->DownloadImg();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AdsWL: ") + e.what());
    }
}

// Returns false only for a document refused as a whole, and those tests come before the first
// assignment, so a refused document changes nothing. Once the root is accepted the result is true,
// even if some elements were skipped.
bool AdsWL::ParseWeaponsXml(const std::string& text) {
    // Measured before parsing, so an oversized text never reaches the parser.
    if (text.size() > partnerfeed::kMaxFeedDocumentBytes) {
        engine::Log::Warning("AdsWL: the feed document is larger than " +
                             std::to_string(partnerfeed::kMaxFeedDocumentBytes) +
                             " bytes; ignored");
        return false;
    }
    const engine::XmlDocument doc = engine::XmlDocument::Parse(text);
    if (!doc.ok()) {
        engine::Log::Warning("AdsWL: the feed document is not XML: " + doc.error());
        return false;
    }
    engine::XmlNode root;
    // doc.root() sits above the document's own top element; the loop takes the first child, and
    // root stays empty if there is none.
    for (const engine::XmlNode& c : doc.root().children()) {
        root = c;
        break;
    }
    if (!root || root.name() != "game") {
        engine::Log::Warning("AdsWL: the feed document's root is not <game>; ignored");
        return false;
    }
    for (const engine::XmlNode& c : root.children()) {
        // Guarded around each element, so one bad id or position doesn't stop the rest of the feed
        // from being read.
        Guarded(c, [&] {
            const std::string n = c.name();
            if (n == "id") {
                gameWLManager.id = IntOf(c);
                Info("id=" + std::to_string(gameWLManager.id));
            } else if (n == "admobbannerid") {
                ReadId(c, AdsIds::admobBannerId, "admobbannerid");
            } else if (n == "admobfullid") {
                ReadId(c, AdsIds::admobFullId, "admobfullid");
            } else if (n == "unityid") {
                ReadId(c, AdsIds::unityId, "unityid");
            } else if (n == "chartboostappid") {
                ReadId(c, AdsIds::chartboostAppId, "chartboostappid");
            } else if (n == kAppSign) {
                AdsIds::chartboostAppSign = Trim(ValueOf(c));  // a secret: never logged
                Info(std::string("app signature ") + AdsIds::AppSignState());
            } else if (n == "MenuShowPos") {
                ReadPosition(c, gameWLManager.menuShowPos);
            } else if (n == "StoreShowPos") {
                ReadPosition(c, gameWLManager.storeShowPos);
            } else if (n == "PlayShowPos") {
                ReadPosition(c, gameWLManager.playShowPos);
            } else if (n == "ExitShowPos") {
                ReadPosition(c, gameWLManager.exitShowPos);
            } else if (n == "ads") {
                // Elements other than <ad> are passed over. ReadAd guards its own fields, so a bad
                // field in one ad doesn't end this loop.
                for (const engine::XmlNode& ad : c.children()) {
                    if (ad.name() != "ad")
                        continue;
                    gameWLManager.addGameWL(ReadAd(ad));
                }
            }
        });
    }
    return true;
}

// Works on the text itself instead of writing the parsed tree out again, so everything outside the
// signature elements is copied unchanged. On refusal the result is empty and ok, which may be
// null, is set to false.
std::string AdsWL::CacheText(const std::string& document, bool* ok) {
    // Empties every <chartboostappsign>…</chartboostappsign>; the result must still be a feed
    // and hold no trace of the signature it carried.
    std::string secret;
    {
        // The value is read through the parser, apart from the text scan below, so the final check
        // can search the result for it.
        const engine::XmlDocument doc = engine::XmlDocument::Parse(document);
        for (const engine::XmlNode& top : doc.root().children())
            for (const engine::XmlNode& c : top.children())
                if (c.name() == kAppSign && c.children().empty())
                    secret = Trim(c.innerText());
    }
    std::string out;
    out.reserve(document.size());
    // Left without the closing bracket so that a tag with attributes or spaces after its name is
    // found as well.
    const std::string open = "<" + std::string(kAppSign);
    const std::string close = "</" + std::string(kAppSign);
    size_t pos = 0;
    while (true) {
        size_t at = document.find(open, pos);
        if (at == std::string::npos) {
            out.append(document, pos, std::string::npos);
            break;
        }
        const size_t after = at + open.size();
        const char next = after < document.size() ? document[after] : '\0';
        // The match may be only the start of a longer name, such as <chartboostappsignature>,
        // where an "a" follows. That much is copied and the search goes on behind it. The cast is
        // needed because isspace is undefined for negative char values.
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next))) {
            out.append(document, pos, after - pos);
            pos = after;
            continue;
        }
        const size_t tagEnd = document.find('>', after);
        // The tag never closes, so the rest is copied and the parse below decides.
        if (tagEnd == std::string::npos) {
            out.append(document, pos, std::string::npos);
            break;
        }
        // Copies everything up to and including the opening tag; the value after it is what gets
        // left out.
        out.append(document, pos, tagEnd + 1 - pos);
        pos = tagEnd + 1;
        if (document[tagEnd - 1] == '/')
            continue;  // <chartboostappsign/> holds nothing
        const size_t end = document.find(close, pos);
        if (end == std::string::npos)
            break;  // unbalanced: the check below refuses it
        // Continues at the closing tag, so "<chartboostappsign>k9</chartboostappsign>" loses only
        // "k9". The closing tag is copied by the next append, and it can't match the opening
        // search because a slash follows its bracket.
        pos = end;
    }
    // Parsed again because the cut was made on plain text: the result must still be well formed
    // and have <game> as its top element.
    const engine::XmlDocument check = engine::XmlDocument::Parse(out);
    bool good = check.ok();
    if (good) {
        engine::XmlNode root;
        for (const engine::XmlNode& c : check.root().children()) {
            root = c;
            break;
        }
        good = root && root.name() == "game";
    }
    // The signature might also stand elsewhere in the feed, and then nothing is cached. This is a
    // plain substring search, so a signature "7" would also be found in "<id>7</id>". An empty one
    // is left out of the test because searching for an empty string succeeds in any text.
    if (good && !secret.empty() && out.find(secret) != std::string::npos)
        good = false;
    if (ok)
        *ok = good;
    return good ? out : std::string();
}

// Puts the static fields of this class back to their starting values. The identifiers that a feed
// wrote into AdsIds are not touched.
void AdsWL::ResetForTests() {
    bTest = false;
    session.clear();
    ret = -1;
    rmd.reset();
    gameWLManager = GameWLManager();
    bUpdateImageToBtn = false;
}
