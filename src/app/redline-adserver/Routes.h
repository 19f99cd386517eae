#pragma once
// The routes of redline-adserver, one source file and one registration function each; main()
// calls them in turn, so a new route file is one more line there.

namespace httplib {
class Server;
}

namespace adserver {

class ServerContext;

// GET /ad?unit=<unit id>&format=<banner|interstitial|rewarded>
void RegisterAdRoutes(httplib::Server& server, ServerContext& context);
// GET /creative/<name>.png
void RegisterCreativeRoutes(httplib::Server& server, ServerContext& context);
// GET /getconfig/pubvendors
void RegisterConsentRoutes(httplib::Server& server, ServerContext& context);
// POST /feed and GET /pictures/<name> (with --feed FILE)
void RegisterFeedRoutes(httplib::Server& server, ServerContext& context);

}  // namespace adserver
