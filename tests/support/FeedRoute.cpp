/*
 * Publishes a feed document on a local test server: it fills in the server's address, serves the
 * text in an envelope at /feed and adds a route for each given picture whose path the document
 * contains.
 */
#include "support/FeedRoute.h"

#include "platform/services/JsonValue.h"

namespace testsupport {

std::string FeedEnvelope(int rc, const std::string& msg, const std::string& document) {
    // The document goes in as a quoted JSON string, not as a nested object, so a client parses
    // twice: the envelope, then its data.
    return "{\"rc\": " + std::to_string(rc) + ", \"msg\": " + engine::JsonQuote(msg) +
           ", \"data\": " + engine::JsonQuote(document) + "}";
}

std::string RouteFeed(LocalHttpServer& server, const std::string& document,
                      const FeedPictures& pictures) {
    const std::string base = server.url("");
    const std::string host = base.ends_with("/") ? base.substr(0, base.size() - 1) : base;
    std::string served = document;
    // The search resumes after the inserted address; 8 is the length of "{server}".
    for (size_t at = served.find("{server}"); at != std::string::npos;
         at = served.find("{server}", at + host.size()))
        served.replace(at, 8, host);
    server.Route("/feed", LocalHttpServer::Reply::Of(200, FeedEnvelope(0, "ok", served)));
    for (const auto& [name, bytes] : pictures) {
        if (served.find("/pictures/" + name) == std::string::npos)
            continue;  // only the pictures the document names
        LocalHttpServer::Reply reply = LocalHttpServer::Reply::Of(200, bytes);
        reply.contentType = "image/png";
        server.Route("/pictures/" + name, reply);
    }
    return served;
}

}  // namespace testsupport
