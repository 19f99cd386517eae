// The legacy partner feed (with --feed FILE): POST (or GET) /feed answers with the envelope
// {"rc": 0, "msg": "ok", "data": <FILE's text>}, "{server}" in the text standing for this
// server's address; GET /pictures/<name> serves the file <name> beside FILE, for plain picture
// names the document itself names ("/pictures/<name>") only. FILE is read on every request,
// so editing it changes the next answer.

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "partnerfeed/FeedServices.h"
#include "platform/services/JsonValue.h"
#include "redline-adserver/Routes.h"
#include "redline-adserver/ServerContext.h"

namespace adserver {

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// FILE's text with "{server}" replaced by this server's address.
bool Document(const ServerContext& context, std::string& out) {
    if (!ReadFile(context.options().feedFile, out))
        return false;
    const std::string base = context.BaseUrl();
    for (size_t at = out.find("{server}"); at != std::string::npos;
         at = out.find("{server}", at + base.size()))
        out.replace(at, 8, base);
    return true;
}

}  // namespace

void RegisterFeedRoutes(httplib::Server& server, ServerContext& context) {
    auto feed = [&context](const httplib::Request& req, httplib::Response& res) {
        if (!context.HoldAnswer()) {
            res.status = 503;
            return;
        }
        std::string document;
        if (context.options().feedFile.empty()) {
            res.status = 404;
            res.set_content("no feed (start with --feed FILE)\n", "text/plain");
        } else if (!Document(context, document)) {
            res.status = 500;
            res.set_content("cannot read the feed file\n", "text/plain");
        } else {
            res.set_content(
                "{\"rc\": 0, \"msg\": \"ok\", \"data\": " + engine::JsonQuote(document) + "}",
                "application/json");
        }
        context.LogRequest(req, res.status, "partner feed");
    };
    server.Post("/feed", feed);
    server.Get("/feed", feed);
    server.Get(R"(/pictures/([^/]+))",
               [&context](const httplib::Request& req, httplib::Response& res) {
                   if (!context.HoldAnswer()) {
                       res.status = 503;
                       return;
                   }
                   const std::string name = req.matches[1];
                   std::string document, bytes;
                   const std::filesystem::path dir =
                       std::filesystem::path(context.options().feedFile).parent_path();
                   if (context.options().feedFile.empty() ||
                       !partnerfeed::IsPictureFileName(name) || !Document(context, document) ||
                       document.find("/pictures/" + name) == std::string::npos ||
                       !ReadFile(dir / name, bytes)) {
                       res.status = 404;
                   } else {
                       const bool jpeg = name.ends_with(".jpg") || name.ends_with(".jpeg") ||
                                         name.ends_with(".JPG") || name.ends_with(".JPEG");
                       res.set_content(bytes, jpeg ? "image/jpeg" : "image/png");
                   }
                   context.LogRequest(req, res.status, "partner picture");
               });
}

}  // namespace adserver
