#pragma once
// A partner feed on a local test server: POST (or GET) /feed answers with the envelope
// {"rc": 0, "msg": "ok", "data": <the feed document>}, and every picture the document names
// under the server's /pictures/ is served from the given files. "{server}" in the document
// stands for the server's own address (http://127.0.0.1:PORT).

#include <map>
#include <string>

#include "support/LocalHttpServer.h"

namespace testsupport {

// Pictures by name below /pictures/ (file bytes as a string).
using FeedPictures = std::map<std::string, std::string>;

// Installs the routes; returns the document as served ("{server}" replaced).
std::string RouteFeed(LocalHttpServer& server, const std::string& document,
                      const FeedPictures& pictures);
// The envelope the feed server wraps a document in.
std::string FeedEnvelope(int rc, const std::string& msg, const std::string& document);

}  // namespace testsupport
