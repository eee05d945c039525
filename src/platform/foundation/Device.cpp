/*
 * Describes the device the program runs on: its screen, system, languages, folders and lasting
 * machine id, plus a registry of one object per type, the facilities. An atomic pointer names the
 * current device; Installed puts a new one there and, when destroyed, ends that device's
 * facilities and restores the previous one. Languages, time locale and folders come from the
 * environment until a setter gives a value. Settings share mutex_, while the facility list has its
 * own mutex, released before a facility's callbacks run so that they can use the registry.
 */
#include "platform/foundation/Device.hpp"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

#include <unicode/locid.h>

#include "StationPaths.hpp"
#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"

namespace platform {
namespace {

struct utsname kernel() {
    struct utsname info {};
    // On failure the three fields used here become empty strings, so the callers need no error
    // path.
    if (uname(&info) != 0) {
        info.sysname[0] = '\0';
        info.release[0] = '\0';
        info.machine[0] = '\0';
    }
    return info;
}

// Keeps the leading digits and dots and then drops trailing dots: "6.8.0-45-generic" gives
// "6.8.0", and a release starting with a letter gives an empty string.
std::string numericHead(const std::string& release) {
    std::size_t end = 0;
    while (end < release.size() && (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.'))
        ++end;
    while (end > 0 && release[end - 1] == '.') --end;
    return release.substr(0, end);
}

// Checks the 8-4-4-4-12 layout with hex digits of either case; the version and variant digits are
// not looked at.
bool isMachineId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string randomMachineId() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    // The 32 digits and 4 dashes make the 36 characters isMachineId expects. Dashes before digits
    // 8, 12, 16 and 20 land at offsets 8, 13, 18 and 23, each earlier dash pushing the next along
    // by one.
    for (int i = 0; i < 32; ++i) {
        int value = nibble(device);
        if (i == 12) value = 4;                // version 4: random
        if (i == 16) value = 8 | (value & 3);  // RFC 4122 variant
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += digits[value];
    }
    return id;
}

// The id and a line's end: anything larger is no id of ours.
constexpr std::size_t kMachineIdFileBytes = 36 + 1;

// An empty result stands for a file that could not be read as well as for text that is no id;
// machineId() then makes a new one.
std::string readMachineId(const std::filesystem::path& file) {
    const auto text = readRegularFile(file, kMachineIdFileBytes);
    if (!text) return {};
    std::string_view id = *text;
    if (id.ends_with('\n')) id.remove_suffix(1);
    return isMachineId(id) ? std::string(id) : std::string();
}

// Over what stands in the file's place when it held no id: damaged bytes, a folder or a FIFO
// there would otherwise give the device another id at every launch.
void writeMachineId(const std::filesystem::path& file, const std::string& id) {
    (void)setAside(file);
    AtomicWriteOptions options;
    options.durable = true;
    options.createFolder = true;
    // A failed save is only logged: the id still serves this run from the cache in machineId().
    if (!writeFileAtomically(file, id + "\n", options)) log("The machine id could not be saved.");
}

// The user's home from the password database, for a process started without a usable HOME.
std::filesystem::path homeOfUser() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The call can succeed and still find no entry, so `found` is checked too. The strings it
    // points to lie in `buffer`, and the returned path copies the folder before that goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
    return found->pw_dir;
}

// A folder named by the environment counts only when absolute: a relative one would move with
// the working folder, and an empty one names none.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path resourceFolder() {
    const char* env = std::getenv("STATION_RESOURCES");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : STATION_RESOURCE_DIR;
}

std::string timeLocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with a value decides, even when it is unusable: LC_ALL=C gives
        // "en_US" without a look at LANG.
        if (!value || !*value) continue;
        const std::string text(value);
        // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE".
        const auto locale = text.substr(0, text.find_first_of(".@"));
        // ICU takes any text as a locale name: only a plain "ll_CC" form is passed on.
        const bool plain = !locale.empty() && locale != "C" && locale != "POSIX" &&
                           std::all_of(locale.begin(), locale.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
        return plain ? locale : "en_US";
    }
    return "en_US";
}

}  // namespace

// Turns "pt_BR.UTF-8" into "pt-BR". The C and POSIX locales name no language and give an empty
// string, which preferredLanguages() skips.
std::string languageTagFromPosixLocale(const std::string& name) {
    auto tag = name.substr(0, name.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return {};
    for (auto& c : tag)
        if (c == '_') c = '-';
    return tag;
}

std::atomic<Device*>& Device::installed() {
    // The process's first device is never destroyed (see the class).
    static std::atomic<Device*> device{new Device};
    return device;
}

Device& Device::current() {
    // The acquire pairs with the release in Installed, so a thread that sees a new pointer also
    // sees the finished device behind it.
    return *installed().load(std::memory_order_acquire);
}

Device::Device() : bundle_(std::make_unique<Bundle>(resourceFolder())) {
    auto info = kernel();
    machineModelId_ = std::string("linux-") + info.machine;
}

Device::~Device() {
    endFacilities();
}

void* Device::findFacility(std::type_index type) const {
    std::lock_guard lock(facilitiesMutex_);
    for (const auto& facility : facilities_)
        if (facility.type == type) return facility.object;
    return nullptr;
}

// Two threads may each build an object of the same type; the first one listed wins and the other
// is ended here. Callers must go on with the returned pointer, since the object they passed in may
// be gone.
void* Device::addFacility(Facility facility) {
    void* kept = nullptr;
    {
        std::lock_guard lock(facilitiesMutex_);
        auto same = std::find_if(facilities_.begin(), facilities_.end(),
                                 [&](const Facility& listed) { return listed.type == facility.type; });
        if (same == facilities_.end()) {
            facilities_.push_back(facility);
            return facility.object;
        }
        kept = same->object;
    }
    // Runs after the lock is released, because ending an object may lead back into the registry.
    facility.end(facility.object);
    return kept;
}

// The last made lets go first, as it would end first; what the program's objects make or
// reach as they go still stands.
void Device::releaseProgramObjects() {
    // Works on a copy, so a willEnd callback can find or add facilities without deadlocking or
    // upsetting the iteration.
    std::vector<Facility> listed;
    {
        std::lock_guard lock(facilitiesMutex_);
        listed = facilities_;
    }
    for (auto facility = listed.rbegin(); facility != listed.rend(); ++facility)
        if (facility->willEnd) facility->willEnd(facility->object);
}

// The last made ends first, each while it is still listed: a facility's members may reach
// it through its accessor as they end (a window leaving the application's key window).
// One made while another ends is ended too.
void Device::endFacilities() {
    releaseProgramObjects();
    // The last entry is looked up afresh on each turn, which is how facilities added during an end
    // are found.
    for (;;) {
        Facility last{typeid(void), nullptr, nullptr};
        {
            std::lock_guard lock(facilitiesMutex_);
            if (facilities_.empty()) return;
            last = facilities_.back();
        }
        last.end(last.object);
        std::lock_guard lock(facilitiesMutex_);
        // Removed by type and object rather than by popping the back, since the end just run may
        // have added another entry behind it.
        std::erase_if(facilities_,
                      [&](const Facility& kept) { return kept.type == last.type && kept.object == last.object; });
    }
}

// Members are initialised in the order the class declares them, so device_ has to be declared
// before previous_ for the exchange to publish a built device.
Device::Installed::Installed()
    : device_(std::make_unique<Device>()),
      previous_(installed().exchange(device_.get(), std::memory_order_acq_rel)),
      thread_(std::this_thread::get_id()) {}

Device::Installed::~Installed() {
    // Installations must nest on one thread. With A and then B installed, ending A first finds B
    // current and aborts; going on would let B later restore a pointer to a destroyed device.
    if (std::this_thread::get_id() != thread_ || &current() != device_.get()) {
        log("A device was ended out of order or on another thread than the one that installed it.");
        std::abort();
    }
    // Its facilities end while it is still the device, so what they reach as they end is theirs.
    device_->endFacilities();
    // The pointer goes back before device_ is destroyed, which happens after this body, so
    // current() stops handing out the device before its memory goes.
    installed().store(previous_, std::memory_order_release);
}

double Device::screenWidth() const {
    std::lock_guard lock(mutex_);
    return screenWidth_;
}

double Device::screenHeight() const {
    std::lock_guard lock(mutex_);
    return screenHeight_;
}

double Device::screenScale() const {
    std::lock_guard lock(mutex_);
    return screenScale_;
}

void Device::setScreen(double widthPoints, double heightPoints, double scale) {
    std::lock_guard lock(mutex_);
    screenWidth_ = widthPoints;
    screenHeight_ = heightPoints;
    screenScale_ = scale;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    std::lock_guard lock(mutex_);
    return idiom_;
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
    std::lock_guard lock(mutex_);
    idiom_ = idiom;
}

std::string Device::systemName() const {
    return kernel().sysname;
}

std::string Device::systemVersion() const {
    return numericHead(kernel().release);
}

std::string Device::model() const {
    return "Linux";
}

std::string Device::machineModelId() const {
    std::lock_guard lock(mutex_);
    return machineModelId_;
}

void Device::setMachineModelId(std::string id) {
    std::lock_guard lock(mutex_);
    machineModelId_ = std::move(id);
}

std::string Device::machineId() {
    // Worked out before locking, because dataDirectory() takes the same non-recursive mutex.
    auto file = dataDirectory() / "MachineId";
    std::lock_guard lock(mutex_);
    // The cached id counts only for the file it came from, so a changed data directory brings its
    // own id.
    if (machineIdFile_ == file && !machineId_.empty()) return machineId_;
    // Reading, making and saving stay under one lock, so two threads asking at first launch get
    // the same id.
    auto id = readMachineId(file);
    if (id.empty()) {
        id = randomMachineId();
        writeMachineId(file, id);
    }
    machineIdFile_ = file;
    machineId_ = id;
    return id;
}

std::vector<std::string> Device::preferredLanguages() const {
    {
        std::lock_guard lock(mutex_);
        // A list that was set wins even when empty; only an unset one leads to the environment.
        if (preferredLanguages_) return *preferredLanguages_;
    }
    std::vector<std::string> languages;
    const char* list = std::getenv("LANGUAGE");
    if (list && *list) {
        std::stringstream stream(list);
        std::string item;
        // LANGUAGE holds several names in order of preference: "de_DE:en" gives "de-DE" and then
        // "en". If none is usable, the locale variables below are tried.
        while (std::getline(stream, item, ':'))
            if (auto tag = languageTagFromPosixLocale(item); !tag.empty()) languages.push_back(tag);
        if (!languages.empty()) return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            if (auto tag = languageTagFromPosixLocale(value); !tag.empty()) languages.push_back(tag);
            // The first variable with a value ends the search even if it names no language, so
            // LC_ALL=C hides LANG and the list stays empty.
            break;
        }
    }
    return languages;
}

void Device::setPreferredLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    preferredLanguages_ = std::move(languages);
}

std::optional<net::NetworkStatus> Device::internetStatusOverride() const {
    std::lock_guard lock(mutex_);
    return internetStatusOverride_;
}

void Device::setInternetStatusOverride(std::optional<net::NetworkStatus> status) {
    std::lock_guard lock(mutex_);
    internetStatusOverride_ = status;
}

std::string Device::localeIdentifier() const {
    return icu::Locale::getDefault().getName();
}

std::string Device::timeLocale() const {
    {
        std::lock_guard lock(mutex_);
        // The environment is read only while no locale has been set, and outside the lock.
        if (timeLocale_) return *timeLocale_;
    }
    return timeLocaleFromEnvironment();
}

void Device::setTimeLocale(std::string locale) {
    std::lock_guard lock(mutex_);
    timeLocale_ = std::move(locale);
}

Result<std::filesystem::path> Device::homeFolder() {
    if (auto home = absoluteFromEnvironment("HOME")) return *home;
    // The check also turns away the empty path that homeOfUser() returns when it finds nothing.
    if (auto home = homeOfUser(); home.is_absolute()) return home;
    return Error{kDeviceErrorDomain,
                 kNoHomeFolder,
                 "no home folder: HOME is not an absolute path and the password database names none for this user",
                 {}};
}

// Never the shared temporary folder, where another user could make the folder first.
Result<std::filesystem::path> Device::defaultDataDirectory() {
    if (auto xdg = absoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "station-news";
    return homeFolder().map(
        [](const std::filesystem::path& home) { return home / ".local" / "share" / "station-news"; });
}

std::filesystem::path Device::dataDirectory() const {
    {
        std::lock_guard lock(mutex_);
        // An empty path means unset, so setting one brings back the default.
        if (!dataDirectory_.empty()) return dataDirectory_;
    }
    // With no home folder to be found the result is an empty path, which callers have to expect.
    return defaultDataDirectory().valueOr({});
}

void Device::setDataDirectory(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    dataDirectory_ = std::move(path);
}

std::filesystem::path Device::cachesDirectory() const {
    {
        std::lock_guard lock(mutex_);
        if (!cachesDirectory_.empty()) return cachesDirectory_;
    }
    if (auto xdg = absoluteFromEnvironment("XDG_CACHE_HOME")) return *xdg / "station-news";
    // Without a cache folder or a home, the caches go under the data directory, which may still
    // have been set by hand.
    if (auto home = homeFolder()) return *home / ".cache" / "station-news";
    const auto data = dataDirectory();
    // An empty path is passed on as it is: appending to it would give the relative "Caches", a
    // folder in whatever the working folder is.
    return data.empty() ? data : data / "Caches";
}

void Device::setCachesDirectory(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    cachesDirectory_ = std::move(path);
}

}  // namespace platform
