#include "cli/runner/AppRunner.hpp"
#include "StationPaths.hpp"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <regex>
#include <vector>

#include "cli/demo/DemoFeedbackService.hpp"
#include "cli/demo/DemoGeocoderService.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "cli/demo/DemoPromoService.hpp"
#include "cli/demo/DemoPushAlertService.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"
#include "cli/runner/ScriptRunner.hpp"
#include "cli/runner/TerminationSignals.hpp"
#include "cli/runner/Walker.hpp"
#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/ServiceGeocoder.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/window/DesktopSystemActions.hpp"
#include "platform/window/DesktopWindow.hpp"

namespace runner {

namespace {

// Running work gets this long to end once the app has quit: transfers end at once, so only a
// computation that cannot stop (or a fault) meets it, under a sanitizer on a loaded machine.
constexpr double kWorkGraceSeconds = 30;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool createDataDirectory(const std::filesystem::path& dir, std::ostream& err) {
    std::error_code error;
    if (!platform::createOwnerOnlyFolders(dir) || !std::filesystem::is_directory(dir, error)) {
        err << "station-app: cannot use the data directory " << dir.string() << '\n';
        return false;
    }
    return true;
}

// Takes the folder's lock into `lock`; a folder another process owns is told on `err`.
bool ownDataDirectory(const std::filesystem::path& dir, std::optional<DataFolderLock>& lock, std::ostream& err) {
    auto taken = DataFolderLock::acquire(dir);
    if (!taken) {
        err << "station-app: " << taken.error().description << '\n';
        return false;
    }
    lock.emplace(std::move(taken).value());
    return true;
}

void useDataDirectory(const std::filesystem::path& dir) {
    auto& device = platform::Device::current();
    device.setDataDirectory(dir);
    // The URL cache and the engine's tiles follow the data folder, so two runs with two
    // folders share nothing.
    device.setCachesDirectory(dir / "Caches");
}

// Reads what a non-blocking descriptor holds, so that a loop watching it sleeps again.
void drain(int fd) {
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}

void writeSettings(const RunnerOptions& options, platform::UserDefaults& defaults) {
    for (const auto& [key, value] : options.settings) defaults.setObject(key, value);
    defaults.synchronize();
}

// The run's zone and the instant its calendar begins at, before anything reads either.
bool startClock(const RunnerOptions& options) {
    if (options.zone) platform::setDeviceTimeZone(*options.zone);
    auto start = options.now;
    const char* given = std::getenv(kStartInstantVariable);
    if (!start && given && *given) {
        start = parseInstant(given, platform::TimeZone::local());
        if (!start) {
            std::cerr << "station-app: " << kStartInstantVariable << " is no instant (\"" << given
                      << "\"); give it as 2026-12-17T05:10:00Z or 2026-12-17T00:10\n";
            return false;
        }
    }
    if (start) platform::RunLoop::main().setClock(std::make_shared<platform::ShiftedClock>(*start));
    return true;
}

}  // namespace

std::string newsServiceHost(std::string baseUrl) {
    while (endsWith(baseUrl, "/")) baseUrl.pop_back();
    for (const std::string path : {"/ws/v2", "/clients/xjq/news-webservice"}) {
        if (endsWith(baseUrl, path)) return baseUrl.substr(0, baseUrl.size() - path.size());
    }
    return baseUrl;
}

platform::Result<std::filesystem::path> dataFolderOf(const RunnerOptions& options) {
    if (options.dataDir.empty()) return platform::Device::defaultDataDirectory();
    // Absolute, so the folder stays the same for every part (the web engine's processes
    // among them) whatever the working folder becomes.
    std::error_code error;
    auto folder = std::filesystem::absolute(options.dataDir, error);
    return error ? options.dataDir : folder;
}

// The bundled demo station: STATION_DEMO when it names an absolute folder (a copy another user
// can read, as the resources' STATION_RESOURCES), else the checkout's.
std::filesystem::path demoFolder() {
    const char* env = std::getenv("STATION_DEMO");
    return env && env[0] == '/' ? std::filesystem::path(env) : std::filesystem::path(STATION_DEMO_DIR);
}

// A demo folder this user cannot read (a checkout in another user's home) is said at once: the
// demo station would answer nothing but "not found".
bool canReadDemoFolder(const std::filesystem::path& folder, std::ostream& err) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), R_OK | X_OK) == 0) return true;
    err << "station-app: cannot read the demo station at " << folder.string()
        << (error ? ": " + error.message() : std::string()) << "; give it with STATION_DEMO or use --base-url\n";
    return false;
}

int runApp(const RunnerOptions& options, const DelegateFactory& makeDelegate, RunnerStreams streams,
           const EndRequest& end, const DataFolderLock* ownedFolder) {
    const auto dataFolder = dataFolderOf(options);
    if (!dataFolder) {
        streams.err << "station-app: " << dataFolder.error().description
                    << "; give the app a data folder with --data-dir\n";
        return 1;
    }
    const auto& dataDir = *dataFolder;
    if (!createDataDirectory(dataDir, streams.err)) return 1;
    // The folder is this process's for the whole run: a second copy on it would save over
    // what this one saves.
    std::error_code sameFolder;
    std::optional<DataFolderLock> folderLock;
    const bool owned = ownedFolder && std::filesystem::equivalent(ownedFolder->folder(), dataDir, sameFolder);
    if (!owned && !ownDataDirectory(dataDir, folderLock, streams.err)) return 1;
    useDataDirectory(dataDir);
    // The user's choices, which the app and its engines keep: made here over the data folder's
    // file and handed to the app, which makes its parts over them.
    auto defaults = std::make_shared<platform::UserDefaults>(dataDir / "UserDefaults.json");
    writeSettings(options, *defaults);

    std::optional<nlohmann::json> launchPayload;
    if (options.launchPush) {
        auto payload = platform::push::PushCenter::readPayloadFile(*options.launchPush);
        if (!payload) {
            streams.err << "station-app: " << payload.error().description << '\n';
            return 1;
        }
        launchPayload = std::move(payload).value();
    }

    std::ifstream scriptFile;
    std::istream* script = &streams.in;
    bool interactive = false;
    if (options.script && *options.script != "-") {
        // A folder opens as a file does, and only its first read, after the launch, fails.
        std::error_code folderError;
        if (std::filesystem::is_directory(*options.script, folderError)) {
            streams.err << "station-app: cannot read the script " << *options.script << ": it is a folder\n";
            return 1;
        }
        scriptFile.open(*options.script);
        if (!scriptFile) {
            streams.err << "station-app: cannot read the script " << *options.script << '\n';
            return 1;
        }
        script = &scriptFile;
    } else if (!options.script) {
        interactive = streams.inIsTerminal;
    }

    std::unique_ptr<Walker> walker;
    if (options.walkSeed) {
        const auto replay =
            options.walkReplay.value_or((dataDir / ("walk-" + std::to_string(*options.walkSeed) + ".txt")).string());
        walker =
            std::make_unique<Walker>(WalkOptions{*options.walkSeed, options.walkSteps, options.walkSeconds, replay});
        script = &walker->script();
        interactive = false;
        streams.err << "walk: seed " << *options.walkSeed << ", its steps go to " << replay << '\n';
    }
    // What a walk that ends says: its seed and, when a check failed, the steps that replay it.
    const auto reportWalk = [&](int status) {
        if (!walker) return;
        const auto& walk = walker->options();
        streams.err << "walk: seed " << walk.seed << ", " << walker->stepsTaken() << " steps, "
                    << (status == 0 ? "passed" : "FAILED")
                    << (walker->endReason().empty() ? "" : " (" + walker->endReason() + ")") << '\n';
        if (status != 0)
            streams.err << "walk: replay the steps of seed " << walk.seed << " with: station-app --script "
                        << walk.replayFile << '\n';
        streams.err.flush();
    };

    std::unique_ptr<demo::DemoService> demoService;
    std::string baseUrl = options.baseUrl;
    if (baseUrl.empty()) {
        const auto demo = demoFolder();
        if (!canReadDemoFolder(demo, streams.err)) return 1;
        demoService = std::make_unique<demo::DemoService>(demo);
        // The app's clock: a run at a chosen instant (or a test's virtual time) meets a demo
        // station whose weather, frames and documents belong to the same day and hour.
        demoService->setClock([] { return platform::now(); });
        demoService->setHostility(options.hostility);
        if (options.requestLog && !demoService->setRequestLog(*options.requestLog)) {
            streams.err << "station-app: cannot write the request log " << options.requestLog->string() << '\n';
            return 1;
        }
        demo::DemoTileService::installWithFeatureDelay(*demoService, options.featureDelay);
        demo::DemoWeatherDataService::install(*demoService);
        demo::DemoPushAlertService::install(*demoService);
        demo::DemoMediaService::install(*demoService);
        demo::DemoFeedbackService::install(*demoService);
        demo::DemoGeocoderService::install(*demoService);
        demo::DemoWeatherReplyService::install(*demoService);
        demo::DemoPromoService::install(*demoService);
        demo::DemoTrafficService::install(*demoService);
        if (!demoService->start()) {
            streams.err << "station-app: cannot start the demo service on loopback\n";
            return 1;
        }
        baseUrl = demoService->baseUrl();
        platform::log("Demo station served at " + baseUrl);
    }
    auto& bundle = platform::Bundle::main();
    for (const char* key : kNewsServiceURLKeys) bundle.setInfoOverride(key, newsServiceHost(baseUrl));
    // The demo service also plays the ad server, so the demo shows banner and native ads.
    if (demoService) bundle.setInfoOverride("AdServerURL", baseUrl + "/ads");
    // ... and the app-store look-up and the feedback service.
    if (demoService) {
        bundle.setInfoOverride("AppStoreLookupURL", baseUrl + "/appstore/");
        bundle.setInfoOverride("FeedbackServiceURL", demo::DemoFeedbackService::baseURL(*demoService));
    }
    // The weather-map engines' tile service, weather-data services and push-alert service.
    if (demoService) {
        bundle.setInfoOverride("EngineTileServiceDomain", demo::DemoTileService::domain(*demoService));
        bundle.setInfoOverride("EngineServicesURL", demo::DemoWeatherDataService::servicesURL(*demoService));
        bundle.setInfoOverride("EngineTrafficServiceDomain", demo::DemoTrafficService::domain(*demoService));
        // The engine's sponsor logo, downloaded once the weather services answer.
        bundle.setInfoOverride("EngineSponsorLogoURL", baseUrl + "/sponsor/logo_portrait.png");
        bundle.setInfoOverride("EngineSponsorLogoLandscapeURL", baseUrl + "/sponsor/logo_landscape.png");
        bundle.setInfoOverride("EnginePushRegisterURL", demo::DemoPushAlertService::registerURL(*demoService));
        bundle.setInfoOverride("EnginePushUnregisterURL", demo::DemoPushAlertService::unregisterURL(*demoService));
        bundle.setInfoOverride(platform::location::kGeocoderServiceURLKey,
                               demo::DemoGeocoderService::serviceURL(*demoService));
        // The video-ad server of the clips, live stream and playlist videos.
        bundle.setInfoOverride("VideoAdServerURL", demo::DemoMediaService::adServerURL(*demoService));
        // The promotions toolkit's push back end and REST service.
        bundle.setInfoOverride("VNQPushBackEndURL", baseUrl);
        bundle.setInfoOverride("VNQServiceURL", baseUrl);
    }
    if (!options.station.empty()) bundle.setInfoOverride("QueryProviderName", options.station);

    auto& screen = platform::ui::Screen::main();
    screen.setBounds({0, 0, options.width, options.height});
    screen.setScale(options.scale);

    std::unique_ptr<platform::window::DesktopWindow> desktop;
    if (options.window) {
        desktop = std::make_unique<platform::window::DesktopWindow>();
        auto opened = desktop->open(bundle.infoString("CFBundleDisplayName", "Station News"),
                                    {options.width, options.height}, options.scale);
        if (!opened) {
            streams.err << "station-app: " << opened.error().description << '\n';
            if (demoService) demoService->stop();
            return 1;
        }
        // The window takes the place of the prompt: reading the terminal would stop the loop.
        interactive = false;
    }

    auto delegate = makeDelegate ? makeDelegate(defaults) : nullptr;
    if (!delegate) {
        streams.err << "station-app: no app delegate\n";
        return 1;
    }
    nlohmann::json launchOptions = nlohmann::json::object();
    if (launchPayload) launchOptions[platform::ui::kLaunchOptionsRemoteNotificationKey] = *launchPayload;
    // What the app asks of the system (browser, settings, badge, share sheet) shows in the log;
    // in a window run the desktop also carries it out, headless runs only log it.
    auto& intents = platform::ui::SystemIntents::shared();
    intents.setObserver([](const platform::ui::Intent& intent) {
        platform::log("System intent " + intent.kind + " " + intent.details.dump());
    });
    if (desktop) intents.setDesktopActions(std::make_shared<platform::window::DesktopSystemActions>());
    // Nothing shows a store page inside a headless run, so nothing could ever close one: the
    // settings toolkit's rating kept the status bar hidden and the bars' buttons black for the
    // rest of the run. Rating opens the store's address instead, which is logged.
    if (!desktop) intents.setStoreProductViewAvailable(false);
    auto& application = platform::ui::Application::shared();
    application.setRemoteNotificationService(&platform::push::PushCenter::shared());

    auto endRun = [&] {
        // The clipboard goes with the window's video subsystem.
        intents.setDesktopActions(nullptr);
        intents.setStoreProductViewAvailable(true);
        desktop.reset();
        application.terminate();
        // The app, its window and its views go now, while the process's shared services (HTTP
        // client, caches, run loop) still stand: their destructors may reach those services,
        // which static destruction would otherwise tear down first.
        application.reset();
        delegate.reset();
        intents.setObserver(nullptr);
        defaults->synchronize();
        if (demoService) demoService->stop();
    };
    ScriptRunner runner(streams.out, streams.err, defaults);
    std::vector<std::regex> knownFaults;
    for (const auto& pattern : options.knownFaults) knownFaults.emplace_back(pattern);
    runner.setKnownFaults(std::move(knownFaults));
    const bool scripted = !desktop || options.script || walker;
    const auto endRequested = [&end] { return end.requested && end.requested(); };
    runner.setEndWhen(endRequested);
    // The request wakes the loop wherever it sleeps (a window run waits for its window).
    std::optional<platform::SourceId> endWatch;
    if (end.wakeDescriptor >= 0)
        endWatch = platform::RunLoop::main().addFileDescriptor(end.wakeDescriptor, POLLIN,
                                                               [fd = end.wakeDescriptor](short) { drain(fd); });
    // The script is served from the launch on, also inside loops the app nests (a modal
    // alert's), which the run cannot return from: a script that ends there ends the process.
    if (scripted) {
        runner.start(*script, interactive);
        runner.setEndInsideNestedLoop([&](int status) {
            // The app's frames below stay on the stack: the app hears that it ends, and
            // nothing is destroyed under them.
            application.terminate();
            defaults->synchronize();
            if (demoService) demoService->stop();
            reportWalk(status);
            streams.out.flush();
            streams.err.flush();
            std::_Exit(exitStatusAfterSignals(status));
        });
    }
    application.launch(delegate, launchOptions);
    platform::RunLoop::main().drain();

    const int status = scripted ? runner.finish() : 0;
    reportWalk(status);
    // A windowed run goes on until its window closes, unless the script ended it.
    if (desktop && status == 0 && !runner.quitRequested())
        platform::RunLoop::main().runUntil([&] { return desktop->closeRequested() || endRequested(); },
                                           std::chrono::hours(24 * 365));
    if (endWatch) platform::RunLoop::main().removeSource(*endWatch);
    endRun();
    return status;
}

int runnerMain(int argc, char** argv, const DelegateFactory& makeDelegate) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseRunnerOptions(args);
    if (!parsed) {
        std::cerr << "station-app: " << parsed.error().description << '\n' << runnerUsage();
        return 2;
    }
    const auto& options = *parsed;
    if (options.help) {
        std::cout << runnerUsage();
        return 0;
    }
    // Owned until the process ends: the work the app leaves may still write the user defaults
    // after the run (see below). A folder that cannot be made is the run's to report.
    const auto dataDir = dataFolderOf(options);
    std::optional<DataFolderLock> folderLock;
    if (dataDir && platform::createOwnerOnlyFolders(*dataDir) && !ownDataDirectory(*dataDir, folderLock, std::cerr))
        return 1;
    platform::RunLoop::main().adoptCurrentThread();
    if (!startClock(options)) return 2;
    installTerminationSignals();
    InterruptibleInput input(STDIN_FILENO);
    std::istream script(&input);
    const EndRequest signalled{[] { return caughtTerminationSignal() != 0; }, terminationSignalDescriptor()};
    // The user's choices outlive the run: the work the app left may still change them, and
    // they are written should that work not end in time.
    std::shared_ptr<platform::UserDefaults> choices;
    const DelegateFactory keepingChoices = [&](std::shared_ptr<platform::UserDefaults> defaults) {
        choices = defaults;
        return makeDelegate(std::move(defaults));
    };
    const int status = exitStatusAfterSignals(runApp(options, keepingChoices,
                                                     {script, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1},
                                                     signalled, folderLock ? &*folderLock : nullptr));
    // The app and its screens are gone; what they left on the shared pool (the engine's tile
    // and feature downloads, look-ups on the global queue) ends before the process does.
    platform::endProcessWork(status, platform::seconds(kWorkGraceSeconds), choices.get());
    return status;
}

}  // namespace runner
