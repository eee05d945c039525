// Serves the bundled demo station on loopback until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoFeedbackService.hpp"
#include "cli/demo/DemoPushAlertService.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"

namespace {
// A volatile sig_atomic_t is a type a signal handler may portably write while the main flow reads
// it.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}

void usage() {
    // Goes to stderr because stdout carries the service's URL.
    std::fprintf(stderr, "usage: demo-service [--root DIR] [--port N]\n");
}
}  // namespace

int main(int argc, char** argv) {
    std::string root = STATION_DEMO_DIR;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag given last, without its value, fails this test and ends in the usage message with
        // status 2.
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            // Text that is no number gives 0, the same as leaving the option out.
            port = std::atoi(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    // The routes go in before start, as the weather data service requires of its caller.
    demo::DemoService service(root);
    demo::DemoTileService::install(service);
    demo::DemoWeatherDataService::install(service);
    demo::DemoPushAlertService::install(service);
    demo::DemoFeedbackService::install(service);
    demo::DemoTrafficService::install(service);
    // The news service's weather for any coordinate, moved to today, as the runner's demo gives it.
    demo::DemoWeatherReplyService::install(service);
    if (!service.start(port)) {
        std::fprintf(stderr, "demo-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", service.baseUrl().c_str());
    // Into a pipe stdout is usually block buffered, so without the flush a parent process would
    // wait for the URL while this one sleeps.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) ::pause();
    // Runs in the main flow, since the handler only sets the flag.
    service.stop();
    return 0;
}
