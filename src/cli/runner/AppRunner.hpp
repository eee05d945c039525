#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "cli/runner/DataFolderLock.hpp"
#include "cli/runner/RunnerOptions.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/ui/Application.hpp"

namespace platform {
class UserDefaults;
}

namespace runner {

/// Makes the app's delegate over the user's choices the runner opened in the data folder; the
/// app library provides it (`app::makeAppDelegate`).
using DelegateFactory =
    std::function<std::shared_ptr<platform::ui::ApplicationDelegate>(std::shared_ptr<platform::UserDefaults>)>;

struct RunnerStreams {
    std::istream& in;   // the script when it is "-" (or the interactive prompt)
    std::ostream& out;  // dumps
    std::ostream& err;  // logs and reasons
    bool inIsTerminal = false;
};

/// What ends a run early the way `quit` does (a termination signal): a condition the script
/// looks at before each step, and a non-blocking descriptor that becomes readable when it
/// comes true, to wake the main loop wherever it sleeps (-1: none). `watched` is called once
/// the run looks at both, just before the launch: until then the request's owner ends the
/// process itself, as nothing has started that needs an end.
struct EndRequest {
    std::function<bool()> requested;
    int wakeDescriptor = -1;
    std::function<void()> watched;
};

/// Runs the app as `options` say: prepares the data directory (caches and the services'
/// records) and owns it for the run (`DataFolderLock`; a folder another process owns ends the
/// run with status 1 before anything there is read or written, unless `ownedFolder` is this
/// process's lock of that folder, held by the caller beyond the run), opens the user defaults
/// there and writes the --set values into them, points the
/// app at its news service (the in-process demo service unless a base URL is given) and
/// station, sizes the screen, launches the delegate the factory makes over those defaults
/// (from a push payload when asked), then runs the script or the interactive prompt on the
/// main run loop until it ends or `end` asks. Answers the exit status: 0 when the script ran
/// to its end (or was ended), 1 when it failed, 2 for bad options.
int runApp(const RunnerOptions& options, const DelegateFactory& makeDelegate, RunnerStreams streams,
           const EndRequest& end = {}, const DataFolderLock* ownedFolder = nullptr);

/// The data folder `options` name: `--data-dir` (made absolute), else the device's default,
/// which fails when the user has no home folder (`platform::Device::homeFolder`).
platform::Result<std::filesystem::path> dataFolderOf(const RunnerOptions& options);

/// `main` of the station-app executable: `runApp` with SIGTERM and SIGINT ending the run as
/// `quit` does (exit status 128 + the signal's number), then the work the app left on the
/// shared pool ended before the process ends (`platform::endProcessWork`). The data folder
/// is owned from before the launch to the process's end, since that work may still write the
/// user defaults: a second copy on the same folder says so and ends with status 1.
int runnerMain(int argc, char** argv, const DelegateFactory& makeDelegate);

/// The information-dictionary keys that name the news service's host; the runner points
/// all of them at the chosen base URL so every environment reaches it.
inline constexpr const char* kNewsServiceURLKeys[] = {"NewsServiceProductionURL", "NewsServiceReviewURL",
                                                      "NewsServiceDevelopmentURL"};

/// The host part of a news-service base URL: the URL without a trailing "/" and without
/// the service's own path ("/ws/v2" or "/clients/xjq/news-webservice") when given with it.
std::string newsServiceHost(std::string baseUrl);

}  // namespace runner
