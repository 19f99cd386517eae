// GET /creative/<name>.png: the pictures the ad answers name, drawn by the server itself.

#include <httplib.h>

#include "redline-adserver/Creatives.h"
#include "redline-adserver/Routes.h"
#include "redline-adserver/ServerContext.h"

namespace adserver {

void RegisterCreativeRoutes(httplib::Server& server, ServerContext& context) {
    server.Get(R"(/creative/([a-z0-9-]{1,64})\.png)", [&context](const httplib::Request& req,
                                                                 httplib::Response& res) {
        // The name is the captured part without ".png". The reference stays good after the
        // temporary string is gone, because it points into CreativePicture's static storage.
        const auto& png = CreativePicture(req.matches[1].str());
        if (!context.HoldAnswer()) {
            res.status = 503;
            return;
        }
        if (png.empty()) {
            res.status = 404;
            res.set_content("no such creative\n", "text/plain");
        } else {
            res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
        }
        // An empty picture is the only sign of an unknown name, so it picks both the 404 above and
        // the note here.
        context.LogRequest(req, res.status, png.empty() ? "unknown" : "picture");
    });
}

}  // namespace adserver
