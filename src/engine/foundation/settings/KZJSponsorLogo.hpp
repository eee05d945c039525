#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/foundation/settings/XMLParsableObject.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform::net {
class HttpClient;
}
namespace platform::ui {
class Image;
}

namespace engine {

class KZJSettings;

/// What a sponsor logo downloads with: its engine's client, and the engine's connection
/// manager, whose "Connection Manager Is ON" starts the checks (another engine's network
/// coming on says nothing about this one's).
struct KZJSponsorLogoNetwork {
    const void* connection = nullptr;
    std::shared_ptr<platform::net::HttpClient> http;
};

/// The configuration section of a sponsor's logo ("sponsorImage"): a portrait and a
/// landscape address, the download period and how long the logo shows. Once the network
/// is known to work it downloads both images into its settings' preferences folder and keeps
/// them fresh every period; the time of the last good download survives restarts. Until its
/// engine hands it a network (`setNetwork`) it downloads nothing.
///
/// A pass replaces a logo file only with a complete reply that is an image and decodes;
/// until then the old file stays. Only http and https addresses are fetched.
class KZJSponsorLogo : public XMLParsableObject, public std::enable_shared_from_this<KZJSponsorLogo> {
public:
    static constexpr double kDefaultSyncInterval = 43200.0;

    /// The time of the last good image reply, shared with the passes that set it.
    class SyncTime {
    public:
        std::optional<platform::Date> get() const {
            std::lock_guard lock(mutex_);
            return time_;
        }
        void set(std::optional<platform::Date> time) {
            std::lock_guard lock(mutex_);
            time_ = time;
        }

    private:
        mutable std::mutex mutex_;
        std::optional<platform::Date> time_;
    };

    /// `settings`: those it is a section of, which outlive it.
    explicit KZJSponsorLogo(const KZJSettings& settings);
    ~KZJSponsorLogo() override;

    /// Its engine's network (main thread); the checks start when that connection comes on.
    void setNetwork(KZJSponsorLogoNetwork network);
    const std::shared_ptr<platform::net::HttpClient>& http() const { return network_.http; }

    static bool canProcessTag(std::string_view name) { return name == "sponsorImage"; }
    bool isProcessingXML() const override { return isProcessingXML_; }
    void loadFromDefaults(platform::UserDefaults& defaults) override;
    void saveToDefaults(platform::UserDefaults& defaults) override;
    void resetReadingState() override { isProcessingXML_ = false; }
    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void foundCDATA(platform::xml::XmlParser& parser, std::string_view bytes) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// Starts the first check: now without a last sync, else when the period is over.
    void prepareCheckingForSponsorLogo();
    /// Stops any pass, syncs now and every period from here on.
    void startCheckingForSponsorLogo();
    /// Queues one download pass (`KZJUpdateSponsorLogoOperation`) in place of one still waiting.
    void fireSyncSponsorLogo();
    /// One download pass on the calling thread: the first entry's failure, if any failed.
    platform::Result<void> syncSponsorLogo();
    void updateLastSyncTime();
    void resetSponsorLogoURLPortrait() { sponsorLogoURLPortrait_ = std::string(); }
    void resetSponsorLogoURLLandscape() { sponsorLogoURLLandscape_ = std::string(); }
    /// The landscape logo in a landscape orientation, else the portrait one; null when the
    /// file is missing or does not decode.
    std::shared_ptr<platform::ui::Image> getSponsorLogoImage() const;

    const std::optional<std::string>& sponsorLogoURL() const { return sponsorLogoURLPortrait_; }
    const std::optional<std::string>& sponsorLogoURLPortrait() const { return sponsorLogoURLPortrait_; }
    const std::optional<std::string>& sponsorLogoURLLandscape() const { return sponsorLogoURLLandscape_; }
    double syncInterval() const { return syncInterval_; }
    double displayTime() const { return displayTime_; }
    std::optional<platform::Date> lastSyncTime() const { return syncTime_->get(); }
    void setLastSyncTime(std::optional<platform::Date> time) { syncTime_->set(time); }
    const std::shared_ptr<SyncTime>& syncTime() const { return syncTime_; }

    /// The logo files, in the settings' preferences folder.
    std::filesystem::path sponsorLogoPathForPortrait() const;
    std::filesystem::path sponsorLogoPathForLandscape() const;
    std::filesystem::path sponsorLogoPath() const { return sponsorLogoPathForPortrait(); }
    /// Waits for the passes queued so far (tests, exit).
    void waitUntilPassesFinished();

private:
    const KZJSettings& settings_;
    KZJSponsorLogoNetwork network_;
    std::optional<std::string> sponsorLogoURLPortrait_;
    std::optional<std::string> sponsorLogoURLLandscape_;
    double syncInterval_ = kDefaultSyncInterval;
    double displayTime_ = gTimeoutDisplaySplashScreen;
    std::string logoOrientation_;
    std::shared_ptr<SyncTime> syncTime_ = std::make_shared<SyncTime>();
    std::unique_ptr<platform::OperationQueue> operationQueue_;
    platform::TimerId startTimer_ = 0;
    platform::TimerId repeatTimer_ = 0;
    bool isProcessingXML_ = false;
    platform::ObserverToken connectionObserver_;
};

}  // namespace engine
