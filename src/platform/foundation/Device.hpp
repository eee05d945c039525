#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NetworkStatus.hpp"

namespace platform {

enum class UserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1 };

/// Facts about the machine the program runs on, in the terms the phone platform uses.
/// The screen is the runner's choice (it renders off-screen), so it is settable; the rest
/// comes from the kernel (uname), the environment and the app's data folder.
class Device {
public:
    static Device& current();

    Device();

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
    /// folder, so it stays the same across runs.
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

    /// The app's own data folder (unless set: $XDG_DATA_HOME/station-news, else
    /// ~/.local/share/station-news; the runner's --data-dir, tests) and its caches folder,
    /// where the URL cache and the engine's tiles live (unless set: $XDG_CACHE_HOME/station-news, else
    /// ~/.cache/station-news, else "Caches" in the data folder; the runner's is
    /// "<data dir>/Caches"). Never the shared temporary folder, where another user of the
    /// machine could make the folder first. An empty path restores the default.
    std::filesystem::path dataDirectory() const;
    void setDataDirectory(std::filesystem::path path);
    std::filesystem::path cachesDirectory() const;
    void setCachesDirectory(std::filesystem::path path);
    /// The data folder when none is set: $XDG_DATA_HOME/station-news, else
    /// ~/.local/share/station-news (the home from the password database when HOME is unset).
    static std::filesystem::path defaultDataDirectory();

private:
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
};

/// Turns a POSIX locale name ("es_MX.UTF-8") into a language tag ("es-MX"); empty for
/// "C", "POSIX" and empty names.
std::string languageTagFromPosixLocale(const std::string& name);

}  // namespace platform
