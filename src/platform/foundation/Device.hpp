#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/foundation/NetworkStatus.hpp"
#include "platform/foundation/Result.hpp"

namespace platform {

class Bundle;

inline constexpr const char* kDeviceErrorDomain = "platform.device";
/// Neither HOME nor the password database names an absolute home folder.
inline constexpr long kNoHomeFolder = 1;

enum class UserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1 };

/// The machine the program runs on, in the terms the phone platform uses: its facts, its
/// app bundle and what it has once (the application, the status bar, the system intents, the
/// push centre...; see `facility`). The screen is the runner's choice (it renders
/// off-screen), so it is settable; the other facts come from the kernel (uname), the
/// environment and the app's data folder.
///
/// A process starts with one device, which is never destroyed: work still running on a
/// worker while the process exits (a download ending its network-activity scope) may reach
/// it after static destruction has begun. A test puts a fresh device in for its life
/// (`Installed`), as a phone test would get a fresh device.
///
/// A device that ends (a test's) first has its facilities let go of what the program handed
/// them (see `facility`): the app, which the application holds once launched, goes while
/// every facility still stands, so the objects whose last holder that was end their
/// background work as they go (cancel, then wait) before anything that work writes to ends.
/// Only then do the facilities end, the last made first, and then the device and its bundle.
/// Any other work of the device must have ended before: that is its installer's part.
class Device {
public:
    class Installed;

    /// The installed device. Any thread.
    static Device& current();

    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// The device's one `T` (the application, the status bar...), made by `make` on first
    /// use and ended with the device, the last made first. Any thread; `T`'s own class says
    /// on which threads it may be used. A `T` that holds what the program handed it (the
    /// application its delegate) lets go of it in `void deviceWillEnd()`, which the device's
    /// end calls on every facility that has one before it ends any.
    template <class T>
    T& facility(std::unique_ptr<T> (*make)());
    template <class T>
    T& facility() {
        return facility<T>([] { return std::make_unique<T>(); });
    }

    /// The app bundle as this device has it (its information overrides, language, resources).
    Bundle& bundle() { return *bundle_; }

    /// The main screen in points and its pixels per point.
    double screenWidth() const;
    double screenHeight() const;
    double screenScale() const;
    void setScreen(double widthPoints, double heightPoints, double scale);

    UserInterfaceIdiom userInterfaceIdiom() const;
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);

    /// The kernel's name ("Linux") and the numeric head of its release ("6.1.0").
    std::string systemName() const;
    std::string systemVersion() const;
    /// The kind of device ("Linux"), like the platform's model name.
    std::string model() const;
    /// The hardware model identifier: "linux-" followed by the kernel's machine name
    /// ("linux-x86_64"). The prefix keeps it from matching the phone model ids the engine
    /// tests against (an id beginning "x86" marks a slow simulator there).
    std::string machineModelId() const;
    void setMachineModelId(std::string id);

    /// A random identifier made on first use and kept in the file "MachineId" of the data
    /// folder, so it stays the same across runs. Anything else in the file's place (damaged
    /// bytes, a folder) is moved aside (`setAside`) for the new identifier.
    std::string machineId();

    /// The user's preferred languages, most wanted first ("es-MX", "en"); from LANGUAGE,
    /// else LC_ALL, LC_MESSAGES or LANG. Empty for the C/POSIX locale.
    std::vector<std::string> preferredLanguages() const;
    void setPreferredLanguages(std::vector<std::string> languages);

    /// The internet status every look-up reads instead of the interfaces' (none: theirs), so
    /// tests and the runner show a screen without a connection on a machine that has one.
    std::optional<net::NetworkStatus> internetStatusOverride() const;
    void setInternetStatusOverride(std::optional<net::NetworkStatus> status);

    /// The locale the device formats with (ICU's default, "en_US_POSIX" for C/POSIX).
    std::string localeIdentifier() const;

    /// The locale of dates and times shown to the user, as ICU names it ("de_DE"): the one
    /// set, else from LC_ALL, else LC_TIME, else LANG, without its encoding; "en_US" when
    /// none is set, it is C/POSIX, or it is not a plain locale name.
    std::string timeLocale() const;
    void setTimeLocale(std::string locale);

    /// The app's own data folder (unless set: $XDG_DATA_HOME/station-news, else
    /// ~/.local/share/station-news; the runner's --data-dir, tests) and its caches folder,
    /// where the URL cache and the engine's tiles live (unless set: $XDG_CACHE_HOME/station-news, else
    /// ~/.cache/station-news, else "Caches" in the data folder; the runner's is
    /// "<data dir>/Caches"). Never the shared temporary folder, where another user of the
    /// machine could make the folder first. An empty path restores the default. With no
    /// default (no home folder, `defaultDataDirectory` fails) a folder not set is empty: the
    /// runner, which sets both, has refused to start by then.
    std::filesystem::path dataDirectory() const;
    void setDataDirectory(std::filesystem::path path);
    std::filesystem::path cachesDirectory() const;
    void setCachesDirectory(std::filesystem::path path);
    /// The user's home: HOME when it is an absolute path, else the password database's home
    /// of the process's user when that is absolute, else `kNoHomeFolder`. An empty or relative
    /// HOME (a service started without one) never stands for a folder.
    static Result<std::filesystem::path> homeFolder();
    /// The data folder when none is set: $XDG_DATA_HOME/station-news, else
    /// ~/.local/share/station-news (`homeFolder`). XDG variables count only when absolute.
    static Result<std::filesystem::path> defaultDataDirectory();

private:
    struct Facility {
        std::type_index type;
        void* object;
        void (*end)(void*);
        void (*willEnd)(void*) = nullptr;
    };

    static std::atomic<Device*>& installed();
    void* findFacility(std::type_index type) const;
    /// Keeps `object`, or ends it and answers the one another thread made meanwhile.
    void* addFacility(Facility facility);
    /// The end's first step: each facility lets go of what the program handed it.
    void releaseProgramObjects();
    void endFacilities();

    mutable std::mutex mutex_;
    double screenWidth_ = 375;
    double screenHeight_ = 667;
    double screenScale_ = 2;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    std::string machineModelId_;
    std::optional<std::vector<std::string>> preferredLanguages_;
    std::optional<net::NetworkStatus> internetStatusOverride_;
    std::filesystem::path cachesDirectory_;
    std::filesystem::path dataDirectory_;
    std::optional<std::filesystem::path> machineIdFile_;
    std::string machineId_;
    std::optional<std::string> timeLocale_;
    std::unique_ptr<Bundle> bundle_;
    mutable std::mutex facilitiesMutex_;
    std::vector<Facility> facilities_;  // in the order they were made
};

/// Puts a fresh device in for its life and the one before back at its end (a test's device).
/// Made and ended on one thread, the innermost first, and only while no work of the device
/// it replaces (or of its own, at the end, but for the work of what its facilities hold,
/// which the end ends first) runs: work that keeps a device's facility across the swap
/// would reach another device's, or one that has ended.
class Device::Installed {
public:
    Installed();
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    Device& device() { return *device_; }

private:
    std::unique_ptr<Device> device_;
    Device* previous_;
    std::thread::id thread_;
};

template <class T>
T& Device::facility(std::unique_ptr<T> (*make)()) {
    const std::type_index type(typeid(T));
    if (void* found = findFacility(type)) return *static_cast<T*>(found);
    // Made outside the lock: making one facility may reach another.
    void* made = make().release();
    Facility facility{type, made, [](void* object) { delete static_cast<T*>(object); }};
    if constexpr (requires(T & held) { held.deviceWillEnd(); })
        facility.willEnd = [](void* object) { static_cast<T*>(object)->deviceWillEnd(); };
    return *static_cast<T*>(addFacility(facility));
}

/// Turns a POSIX locale name ("es_MX.UTF-8") into a language tag ("es-MX"); empty for
/// "C", "POSIX" and empty names.
std::string languageTagFromPosixLocale(const std::string& name);

}  // namespace platform
