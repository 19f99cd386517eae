// GET /ad: one ad request, answered with a creative, a no-fill or an error as the fill and
// error rates draw.

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "redline-adserver/Creatives.h"
#include "redline-adserver/Routes.h"
#include "redline-adserver/ServerContext.h"

namespace adserver {

namespace {

// Counted in bytes; an id of exactly 256 is still accepted.
constexpr size_t kMaxUnitIdLength = 256;

// The match is exact and case-sensitive, so "Banner" is refused, as is the empty text of a missing
// parameter.
bool KnownFormat(const std::string& f) {
    return f == "banner" || f == "interstitial" || f == "rewarded";
}

}  // namespace

// The handler keeps a reference to the context, which must outlive the server's use of this route.
void RegisterAdRoutes(httplib::Server& server, ServerContext& context) {
    server.Get("/ad", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string unit = req.get_param_value("unit");
        const std::string format = req.get_param_value("format");
        // Malformed requests are turned away before any draw, so they do not shift the answers of
        // a seeded run.
        if (unit.empty() || unit.size() > kMaxUnitIdLength || !KnownFormat(format)) {
            res.status = 400;
            res.set_content("want /ad?unit=<id>&format=banner|interstitial|rewarded\n",
                            "text/plain");
            context.LogRequest(req, res.status, "bad request");
            return;
        }
        // Draw at arrival, so a seeded run gives the same answers in the same request order
        // whatever the latency.
        const double errorDraw = context.Draw();
        const double fillDraw = context.Draw();
        // The creative is drawn even when an error or a no-fill follows, so the rates do not
        // change how many draws a request makes.
        const auto pick = context.DrawIndex(Creatives().size());
        // False means the server is stopping, and the request ends with 503.
        if (!context.HoldAnswer()) {
            context.LogRequest(req, 0, "dropped (stopping)");
            res.status = 503;
            return;
        }
        const auto& opts = context.options();
        if (errorDraw < opts.errorRate) {
            res.status = 500;
            res.set_content("ad server error\n", "text/plain");
            context.LogRequest(req, res.status, "error");
            return;
        }
        // With a fill of 0.8, a draw of 0.79 gets an ad and 0.8 does not.
        if (fillDraw >= opts.fill) {
            res.set_content(R"({"fill":false})", "application/json");
            context.LogRequest(req, res.status, "no fill");
            return;
        }
        const Creative& c = Creatives()[pick];
        // Interstitial and rewarded ads share the card shape.
        const auto shape = format == "banner" ? CreativeShape::Strip : CreativeShape::Card;
        const std::string picture = CreativePictureName(c, shape);
        // The id and the image address are built from the same picture name.
        nlohmann::json body = {
            {"fill", true},
            {"id", picture},
            {"headline", c.headline},
            {"image", context.BaseUrl() + "/creative/" + picture + ".png"},
            {"click", c.click},
            {"skippable", opts.skippable},
        };
        res.set_content(body.dump(), "application/json");
        context.LogRequest(req, res.status, "fill " + picture);
    });
}

}  // namespace adserver
