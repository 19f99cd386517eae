// redline-adserver: a small ad server for the game's ad service, its tests and demos. It
// fills ad requests at a chosen rate, with latency, errors or stalls, draws its own creatives
// and answers the consent-region query. It listens on 127.0.0.1 only.
//   redline-adserver [--port P] [--fill F] [--latency-ms N] [--error-rate E] [--stall]
//                    [--eea true|false|fail] [--skippable] [--seed N] [--feed FILE]
// Exit codes: 0 stopped by SIGINT/SIGTERM, 1 the port could not be bound, 2 bad usage.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "redline-adserver/Routes.h"
#include "redline-adserver/ServerContext.h"
#include "redline-adserver/ServerOptions.h"

namespace {

constexpr int kOk = 0, kBindFailed = 1, kUsage = 2;
// Stalled requests each hold a worker until the server stops; enough workers that a stalling
// server still accepts what a game and a test throw at it.
constexpr size_t kWorkers = 32;
// A client's idle keep-alive connection holds its worker this long; stopping waits no longer
// than kStopGraceMs for the workers before the process ends anyway.
constexpr int kKeepAliveSeconds = 1;
constexpr int kStopGraceMs = 300;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    adserver::ServerOptions options;
    std::string error;
    if (!adserver::ParseServerOptions(args, options, error)) {
        std::cerr << "redline-adserver: " << error << "\n" << adserver::UsageText();
        return kUsage;
    }
    if (options.help) {
        std::cout << adserver::UsageText();
        return kOk;
    }

    // Signals go to one waiting thread, which stops the server; every other thread has them
    // blocked. A client that hangs up must not kill the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    adserver::ServerContext context(options);
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_keep_alive_max_count(16);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    adserver::RegisterAdRoutes(server, context);
    adserver::RegisterCreativeRoutes(server, context);
    adserver::RegisterConsentRoutes(server, context);
    adserver::RegisterFeedRoutes(server, context);

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        std::cerr << "redline-adserver: cannot listen on 127.0.0.1:" << options.port << "\n";
        return kBindFailed;
    }
    context.port(port);
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);

    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        context.Stop();
        server.stop();
        // Workers still reading an idle connection get a short grace, then the process ends.
        std::unique_lock lock(doneMutex);
        if (!doneCv.wait_for(lock, std::chrono::milliseconds(kStopGraceMs), [&] { return done; })) {
            std::fflush(stderr);
            std::_Exit(kOk);
        }
    });
    const bool listened = server.listen_after_bind();
    {
        std::lock_guard lock(doneMutex);
        done = true;
    }
    doneCv.notify_all();
    const bool stoppedBySignal = context.stopping();
    if (!stoppedBySignal)  // the listener failed on its own: release the stopper
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    if (!listened && !stoppedBySignal)
        return kBindFailed;
    return kOk;
}
