#include "cli/runner/AppRunner.hpp"
#include "StationPaths.hpp"

#include <fcntl.h>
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
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "platform/foundation/RunLoop.hpp"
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
    if (options.zone) platform::TimeZone::setLocal(*options.zone);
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

// A script file, read as standard input is (`InterruptibleInput`): a FIFO whose writer sends
// nothing keeps the run waiting for its next line only until a termination signal comes.
class ScriptFile {
public:
    // None when it cannot be opened. The opening of a FIFO waits for a writer.
    static std::unique_ptr<ScriptFile> open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd < 0 ? nullptr : std::unique_ptr<ScriptFile>(new ScriptFile(fd));
    }
    ~ScriptFile() { ::close(fd_); }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    std::istream& stream() { return stream_; }

private:
    explicit ScriptFile(int fd) : fd_(fd), input_(fd), stream_(&input_) {}
    int fd_;
    InterruptibleInput input_;
    std::istream stream_;
};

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

// The information-dictionary keys the demo station answers for, besides the news service: the
// ad server, the app-store look-up, the feedback service, the weather-map engines' tile,
// weather-data, traffic and push-alert services and their sponsor logo, the geocoder, the
// video-ad server of the clips, live stream and playlist videos, and the promotions toolkit's
// push back end and REST service.
void pointAppAtDemoStation(platform::Bundle& bundle, demo::DemoService& demo) {
    const auto baseUrl = demo.baseUrl();
    bundle.setInfoOverride("AdServerURL", baseUrl + "/ads");
    bundle.setInfoOverride("AppStoreLookupURL", baseUrl + "/appstore/");
    bundle.setInfoOverride("FeedbackServiceURL", demo::DemoFeedbackService::baseURL(demo));
    bundle.setInfoOverride("EngineTileServiceDomain", demo::DemoTileService::domain(demo));
    bundle.setInfoOverride("EngineServicesURL", demo::DemoWeatherDataService::servicesURL(demo));
    bundle.setInfoOverride("EngineTrafficServiceDomain", demo::DemoTrafficService::domain(demo));
    // The engine's sponsor logo, downloaded once the weather services answer.
    bundle.setInfoOverride("EngineSponsorLogoURL", baseUrl + "/sponsor/logo_portrait.png");
    bundle.setInfoOverride("EngineSponsorLogoLandscapeURL", baseUrl + "/sponsor/logo_landscape.png");
    bundle.setInfoOverride("EnginePushRegisterURL", demo::DemoPushAlertService::registerURL(demo));
    bundle.setInfoOverride("EnginePushUnregisterURL", demo::DemoPushAlertService::unregisterURL(demo));
    bundle.setInfoOverride(platform::location::kGeocoderServiceURLKey, demo::DemoGeocoderService::serviceURL(demo));
    bundle.setInfoOverride("VideoAdServerURL", demo::DemoMediaService::adServerURL(demo));
    bundle.setInfoOverride("VNQPushBackEndURL", baseUrl);
    bundle.setInfoOverride("VNQServiceURL", baseUrl);
}

// One run of the app, step by step: each step answers false when the run cannot go on, having
// said why on the error stream. What a step made lives as long as the run (the folder's lock
// the longest).
class AppRun {
public:
    AppRun(const RunnerOptions& options, RunnerStreams streams, const EndRequest& end)
        : options_(options), streams_(streams), end_(end) {}

    // The data folder, owned for the run unless `ownedFolder` is the caller's lock of it; the
    // user defaults opened there, with the --set values written.
    bool openDataFolder(const DataFolderLock* ownedFolder);
    bool readLaunchPayload();
    // The script file, standard input (a prompt on a terminal) or a walk.
    bool openScript();
    // The in-process demo station, unless the app is given a news service.
    bool startDemoStation();
    void pointAppAtServices();
    void sizeScreen();
    // The desktop window of a --window run.
    bool openWindow();
    // Launches the app the factory makes, runs the script (a window run: until the window
    // closes) and ends the app; the script's status.
    int launchAndRun(const DelegateFactory& makeDelegate);

private:
    void routeSystemIntents();
    void reportWalk(int status);
    // What a run that ends leaves: the app told and let go, the user defaults written, the
    // demo station stopped.
    void end();

    const RunnerOptions& options_;
    RunnerStreams streams_;
    const EndRequest& end_;
    std::filesystem::path dataDir_;
    std::optional<DataFolderLock> folderLock_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::optional<nlohmann::json> launchPayload_;
    std::unique_ptr<ScriptFile> scriptFile_;
    std::unique_ptr<Walker> walker_;
    std::istream* script_ = &streams_.in;
    bool interactive_ = false;
    std::unique_ptr<demo::DemoService> demoService_;
    std::string baseUrl_ = options_.baseUrl;
    std::unique_ptr<platform::window::DesktopWindow> desktop_;
    std::shared_ptr<platform::ui::ApplicationDelegate> delegate_;
};

bool AppRun::openDataFolder(const DataFolderLock* ownedFolder) {
    const auto dataFolder = dataFolderOf(options_);
    if (!dataFolder) {
        streams_.err << "station-app: " << dataFolder.error().description
                     << "; give the app a data folder with --data-dir\n";
        return false;
    }
    dataDir_ = *dataFolder;
    if (!createDataDirectory(dataDir_, streams_.err)) return false;
    // The folder is this process's for the whole run: a second copy on it would save over
    // what this one saves.
    std::error_code sameFolder;
    const bool owned = ownedFolder && std::filesystem::equivalent(ownedFolder->folder(), dataDir_, sameFolder);
    if (!owned && !ownDataDirectory(dataDir_, folderLock_, streams_.err)) return false;
    useDataDirectory(dataDir_);
    // The user's choices, which the app and its engines keep: made here over the data folder's
    // file and handed to the app, which makes its parts over them.
    defaults_ = std::make_shared<platform::UserDefaults>(dataDir_ / "UserDefaults.json");
    writeSettings(options_, *defaults_);
    return true;
}

bool AppRun::readLaunchPayload() {
    if (!options_.launchPush) return true;
    auto payload = platform::push::PushCenter::readPayloadFile(*options_.launchPush);
    if (!payload) {
        streams_.err << "station-app: " << payload.error().description << '\n';
        return false;
    }
    launchPayload_ = std::move(payload).value();
    return true;
}

bool AppRun::openScript() {
    if (options_.script && *options_.script != "-") {
        // A folder opens as a file does, and only its first read, after the launch, fails.
        std::error_code folderError;
        if (std::filesystem::is_directory(*options_.script, folderError)) {
            streams_.err << "station-app: cannot read the script " << *options_.script << ": it is a folder\n";
            return false;
        }
        scriptFile_ = ScriptFile::open(*options_.script);
        if (!scriptFile_) {
            streams_.err << "station-app: cannot read the script " << *options_.script << '\n';
            return false;
        }
        script_ = &scriptFile_->stream();
    } else if (!options_.script) {
        interactive_ = streams_.inIsTerminal;
    }
    if (options_.walkSeed) {
        const auto replay =
            options_.walkReplay.value_or((dataDir_ / ("walk-" + std::to_string(*options_.walkSeed) + ".txt")).string());
        walker_ =
            std::make_unique<Walker>(WalkOptions{*options_.walkSeed, options_.walkSteps, options_.walkSeconds, replay});
        script_ = &walker_->script();
        interactive_ = false;
        streams_.err << "walk: seed " << *options_.walkSeed << ", its steps go to " << replay << '\n';
    }
    return true;
}

// What a walk that ends says: its seed and, when a check failed, the steps that replay it.
void AppRun::reportWalk(int status) {
    if (!walker_) return;
    const auto& walk = walker_->options();
    streams_.err << "walk: seed " << walk.seed << ", " << walker_->stepsTaken() << " steps, "
                 << (status == 0 ? "passed" : "FAILED")
                 << (walker_->endReason().empty() ? "" : " (" + walker_->endReason() + ")") << '\n';
    if (status != 0)
        streams_.err << "walk: replay the steps of seed " << walk.seed << " with: station-app --script "
                     << walk.replayFile << '\n';
    streams_.err.flush();
}

bool AppRun::startDemoStation() {
    if (!baseUrl_.empty()) return true;
    const auto demo = demoFolder();
    if (!canReadDemoFolder(demo, streams_.err)) return false;
    demoService_ = std::make_unique<demo::DemoService>(demo);
    // The app's clock: a run at a chosen instant (or a test's virtual time) meets a demo
    // station whose weather, frames and documents belong to the same day and hour.
    demoService_->setClock(platform::RunLoop::main().clock());
    demoService_->setHostility(options_.hostility);
    if (options_.requestLog && !demoService_->setRequestLog(*options_.requestLog)) {
        streams_.err << "station-app: cannot write the request log " << options_.requestLog->string() << '\n';
        return false;
    }
    demo::DemoTileService::installWithFeatureDelay(*demoService_, options_.featureDelay);
    demo::DemoWeatherDataService::install(*demoService_);
    demo::DemoPushAlertService::install(*demoService_);
    demo::DemoMediaService::install(*demoService_);
    demo::DemoFeedbackService::install(*demoService_);
    demo::DemoGeocoderService::install(*demoService_);
    demo::DemoWeatherReplyService::install(*demoService_);
    demo::DemoPromoService::install(*demoService_);
    demo::DemoTrafficService::install(*demoService_);
    if (!demoService_->start()) {
        streams_.err << "station-app: cannot start the demo service on loopback\n";
        return false;
    }
    baseUrl_ = demoService_->baseUrl();
    platform::log("Demo station served at " + baseUrl_);
    return true;
}

void AppRun::pointAppAtServices() {
    auto& bundle = platform::Bundle::main();
    for (const char* key : kNewsServiceURLKeys) bundle.setInfoOverride(key, newsServiceHost(baseUrl_));
    if (demoService_) pointAppAtDemoStation(bundle, *demoService_);
    if (!options_.station.empty()) bundle.setInfoOverride("QueryProviderName", options_.station);
}

void AppRun::sizeScreen() {
    auto& screen = platform::ui::Screen::main();
    screen.setBounds({0, 0, options_.width, options_.height});
    screen.setScale(options_.scale);
}

bool AppRun::openWindow() {
    if (!options_.window) return true;
    desktop_ = std::make_unique<platform::window::DesktopWindow>();
    auto opened = desktop_->open(platform::Bundle::main().infoString("CFBundleDisplayName", "Station News"),
                                 {options_.width, options_.height}, options_.scale);
    if (!opened) {
        streams_.err << "station-app: " << opened.error().description << '\n';
        if (demoService_) demoService_->stop();
        return false;
    }
    // The window takes the place of the prompt: reading the terminal would stop the loop.
    interactive_ = false;
    return true;
}

// What the app asks of the system (browser, settings, badge, share sheet) shows in the log; in a
// window run the desktop also carries it out, headless runs only log it.
void AppRun::routeSystemIntents() {
    auto& intents = platform::ui::SystemIntents::shared();
    intents.setObserver([](const platform::ui::Intent& intent) {
        platform::log("System intent " + intent.kind + " " + intent.details.dump());
    });
    if (desktop_) intents.setDesktopActions(std::make_shared<platform::window::DesktopSystemActions>());
    // Nothing shows a store page inside a headless run, so nothing could ever close one: the
    // settings toolkit's rating kept the status bar hidden and the bars' buttons black for the
    // rest of the run. Rating opens the store's address instead, which is logged.
    if (!desktop_) intents.setStoreProductViewAvailable(false);
}

void AppRun::end() {
    auto& intents = platform::ui::SystemIntents::shared();
    auto& application = platform::ui::Application::shared();
    // The clipboard goes with the window's video subsystem.
    intents.setDesktopActions(nullptr);
    intents.setStoreProductViewAvailable(true);
    desktop_.reset();
    application.terminate();
    // The app, its window and its views go now, while the process's shared services (HTTP
    // client, caches, run loop) still stand: their destructors may reach those services,
    // which static destruction would otherwise tear down first.
    application.reset();
    delegate_.reset();
    intents.setObserver(nullptr);
    defaults_->synchronize();
    if (demoService_) demoService_->stop();
}

int AppRun::launchAndRun(const DelegateFactory& makeDelegate) {
    delegate_ = makeDelegate ? makeDelegate(defaults_) : nullptr;
    if (!delegate_) {
        streams_.err << "station-app: no app delegate\n";
        return 1;
    }
    nlohmann::json launchOptions = nlohmann::json::object();
    if (launchPayload_) launchOptions[platform::ui::kLaunchOptionsRemoteNotificationKey] = *launchPayload_;
    routeSystemIntents();
    auto& application = platform::ui::Application::shared();
    application.setRemoteNotificationService(&platform::push::PushCenter::shared());

    ScriptRunner runner(streams_.out, streams_.err, defaults_);
    std::vector<std::regex> knownFaults;
    for (const auto& pattern : options_.knownFaults) knownFaults.emplace_back(pattern);
    runner.setKnownFaults(std::move(knownFaults));
    const bool scripted = !desktop_ || options_.script || walker_;
    const auto endRequested = [this] { return end_.requested && end_.requested(); };
    runner.setEndWhen(endRequested);
    // The request wakes the loop wherever it sleeps (a window run waits for its window).
    std::optional<platform::SourceId> endWatch;
    if (end_.wakeDescriptor >= 0)
        endWatch = platform::RunLoop::main().addFileDescriptor(end_.wakeDescriptor, POLLIN,
                                                               [fd = end_.wakeDescriptor](short) { drain(fd); });
    if (end_.watched) end_.watched();
    // The script is served from the launch on, also inside loops the app nests (a modal
    // alert's), which the run cannot return from: a script that ends there ends the process.
    if (scripted) {
        runner.start(*script_, interactive_);
        runner.setEndInsideNestedLoop([&](int status) {
            // The app's frames below stay on the stack: the app hears that it ends, and
            // nothing is destroyed under them.
            application.terminate();
            defaults_->synchronize();
            if (demoService_) demoService_->stop();
            reportWalk(status);
            streams_.out.flush();
            streams_.err.flush();
            std::_Exit(exitStatusAfterSignals(status));
        });
    }
    application.launch(delegate_, launchOptions);
    platform::RunLoop::main().drain();

    const int status = scripted ? runner.finish() : 0;
    reportWalk(status);
    // A windowed run goes on until its window closes, unless the script ended it.
    if (desktop_ && status == 0 && !runner.quitRequested())
        platform::RunLoop::main().runUntil([&] { return desktop_->closeRequested() || endRequested(); },
                                           std::chrono::hours(24 * 365));
    if (endWatch) platform::RunLoop::main().removeSource(*endWatch);
    end();
    return status;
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

int runApp(const RunnerOptions& options, const DelegateFactory& makeDelegate, RunnerStreams streams,
           const EndRequest& end, const DataFolderLock* ownedFolder) {
    AppRun run(options, streams, end);
    if (!run.openDataFolder(ownedFolder) || !run.readLaunchPayload() || !run.openScript() || !run.startDemoStation())
        return 1;
    run.pointAppAtServices();
    run.sizeScreen();
    if (!run.openWindow()) return 1;
    return run.launchAndRun(makeDelegate);
}

int runnerMain(int argc, char** argv, const DelegateFactory& makeDelegate) {
    // First: any step before the run may wait for ever (a FIFO named as a file), and a
    // termination signal still ends the process there.
    installTerminationSignals();
    // The device's zone, read once before anything reads a date; a zone file that would hold
    // the read for ever is refused (the run is on UTC then, said in the log).
    platform::TimeZone::readLocal();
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
    InterruptibleInput input(STDIN_FILENO);
    std::istream script(&input);
    const EndRequest signalled{[] { return caughtTerminationSignal() != 0; }, terminationSignalDescriptor(),
                               deferTerminationSignals};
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
