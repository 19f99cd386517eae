// GET /getconfig/pubvendors: the consent-region answer, as the ad provider's endpoint words it
// ({"is_request_in_eea_or_unknown":true}), or an HTTP 500 when told to fail.

#include <httplib.h>

#include "redline-adserver/Routes.h"
#include "redline-adserver/ServerContext.h"

namespace adserver {

// The handler keeps a reference to context, so context must outlive the server that runs it.
void RegisterConsentRoutes(httplib::Server& server, ServerContext& context) {
    server.Get("/getconfig/pubvendors", [&context](const httplib::Request& req,
                                                   httplib::Response& res) {
        // False means the server is stopping, so the request ends with a bare 503 and no log line.
        // With stall set, the handler waits here until then and does not get to the switch.
        if (!context.HoldAnswer()) {
            res.status = 503;
            return;
        }
        switch (context.options().eea) {
            case EeaAnswer::True:
                res.set_content(R"({"is_request_in_eea_or_unknown":true})", "application/json");
                break;
            case EeaAnswer::False:
                res.set_content(R"({"is_request_in_eea_or_unknown":false})", "application/json");
                break;
            case EeaAnswer::Fail:
                res.status = 500;
                res.set_content("consent service error\n", "text/plain");
                break;
        }
        // The two JSON cases leave the status unset, which LogRequest prints as 200.
        context.LogRequest(req, res.status, "consent region");
    });
}

}  // namespace adserver
