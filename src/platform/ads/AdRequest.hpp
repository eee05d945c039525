#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

/// The device identifier under which a desktop build counts as a test device: the app runs
/// here the way it runs in the phone platform's simulator.
inline constexpr const char* kSimulatorDeviceID = "Simulator";

/// This device's identifier for the test-device list.
const char* currentDeviceID();

/// Where the user is, for location targeting.
struct AdLocation {
    double latitude = 0;
    double longitude = 0;
    /// Metres; 0 or less when unknown.
    double accuracy = 0;
};

/// What a banner asks the ad server for besides its unit: whether this is a test device,
/// extra targeting parameters and the user's location.
class AdRequest {
public:
    static AdRequest request() { return AdRequest{}; }

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    void setTestDevices(std::vector<std::string> devices) { testDevices_ = std::move(devices); }
    /// Whether the device running the app is in the test-device list.
    bool isTestDevice() const;

    /// Additional parameters of the ad network, sent as they are (escaped) with the request.
    const std::map<std::string, std::string>& extras() const { return extras_; }
    void setExtras(std::map<std::string, std::string> extras) { extras_ = std::move(extras); }
    void setExtra(const std::string& name, std::string value) { extras_[name] = std::move(value); }

    const std::optional<AdLocation>& location() const { return location_; }
    void setLocation(double latitude, double longitude, double accuracy) {
        location_ = AdLocation{latitude, longitude, accuracy};
    }

private:
    std::vector<std::string> testDevices_;
    std::map<std::string, std::string> extras_;
    std::optional<AdLocation> location_;
};

}  // namespace platform::ads
