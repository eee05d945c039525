#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/media/VastDocument.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Label;
}

namespace platform::media {

class MoviePlayerController;
struct MoviePlaybackFinish;

/// The video-ads service's event types; the numbers are the service's own and reach the
/// app's handlers.
enum class AdEventType : std::int32_t {
    AllAdsCompleted = 0,
    Clicked = 1,
    Complete = 2,
    FirstQuartile = 3,
    Loaded = 4,
    Midpoint = 5,
    Pause = 6,
    Resume = 7,
    ThirdQuartile = 8,
    Started = 9,
};

struct AdEvent {
    AdEventType type;
};

/// The service's settings: a publisher-provided id and the language of the ad UI.
struct AdsSettings {
    std::string ppid;
    std::string language = "en";
};

/// Where an ad plays: its media is shown in a view added to `adContainer`.
class AdDisplayContainer {
public:
    explicit AdDisplayContainer(std::shared_ptr<ui::View> adContainer) : adContainer_(std::move(adContainer)) {}
    const std::shared_ptr<ui::View>& adContainer() const { return adContainer_; }

private:
    std::shared_ptr<ui::View> adContainer_;
};

struct AdsRequest {
    /// The ad tag: an http(s) address answered with a VAST document.
    std::string adTagUrl;
    std::shared_ptr<AdDisplayContainer> adDisplayContainer;
};

class AdsManager;
class AdsLoader;

class AdsManagerDelegate {
public:
    virtual ~AdsManagerDelegate() = default;
    virtual void didReceiveAdEvent(AdsManager& manager, const AdEvent& event) = 0;
    /// The ad could not be played (its media failed); the content should play.
    virtual void didReceiveAdError(AdsManager& manager, const Error& error) = 0;
    virtual void didRequestContentPause(AdsManager&) {}
    virtual void didRequestContentResume(AdsManager&) {}
};

class AdsLoaderDelegate {
public:
    virtual ~AdsLoaderDelegate() = default;
    virtual void adsLoaded(AdsLoader& loader, const std::shared_ptr<AdsManager>& manager) = 0;
    /// No ad: the request failed, or its reply was malformed or empty.
    virtual void failedWithErrorData(AdsLoader& loader, const Error& error) = 0;
};

/// Plays one linear ad of a VAST document in its display container through the movie
/// player, reporting the service's events and firing the document's impression and
/// tracking requests (start, the quartiles at 25, 50 and 75 % of the ad, pause, resume,
/// complete) as they happen, and its error URLs when the media cannot be shown. From its start
/// to its end the ad's view carries a marker over its picture, "Ad · 0:05" with the seconds
/// left, so a viewer can tell an ad from the content. Main thread only.
class AdsManager : public std::enable_shared_from_this<AdsManager> {
public:
    AdsManager(VastAd ad, std::shared_ptr<AdDisplayContainer> container);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void setDelegate(std::weak_ptr<AdsManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AdsManagerDelegate> delegate() const { return delegate_.lock(); }

    /// Loads the ad's media into the container; the Loaded event follows when it can play.
    void initialize();
    void start();
    void pause();
    void resume();
    /// Stops the ad and takes its view out of the container; no event follows.
    void destroy();
    /// What a tap on the ad does: the Clicked event and the click-through opened outside
    /// the app (http(s) addresses only).
    void clickThrough();

    const VastAd& ad() const { return ad_; }
    /// The tracking events sent so far ("impression", "start", "firstQuartile"…), in order.
    const std::vector<std::string>& trackedEvents() const { return trackedEvents_; }
    MoviePlayerController* player() const { return player_.get(); }

private:
    void track(std::string_view event);
    void send(AdEventType type);
    void onPlaybackFinished(const MoviePlaybackFinish& finish);
    /// The ad's length in seconds: the media's own once known, else the document's.
    double adDuration() const;
    /// Sends the quartiles the playhead has passed (all of them once the ad has ended).
    void reportQuartiles(bool ended);
    void stopPlayheadTimer();
    void showMarker();
    /// Shows the seconds left on the marker and fits the marker to its text.
    void updateMarker();
    void removeMarker();

    VastAd ad_;
    std::shared_ptr<AdDisplayContainer> container_;
    std::weak_ptr<AdsManagerDelegate> delegate_;
    std::unique_ptr<MoviePlayerController> player_;
    std::vector<ObserverToken> observers_;
    bool loaded_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    int quartilesSent_ = 0;
    std::vector<std::string> trackedEvents_;
    std::shared_ptr<ui::Label> marker_;
    std::uint64_t playheadTimer_ = 0;
};

/// Asks the ad server for a VAST document by an ad tag and hands an ads manager for its ad
/// to the delegate, or the reason there is none. Wrappers are followed to the ad they wrap,
/// at most `kMaxVastWrapperDepth` in a row, their impression, tracking and error URLs kept
/// with the ad; a chain that breaks calls the error URLs met so far with the VAST code.
/// Main thread only; the requests themselves run on the HTTP client's transfer thread.
class AdsLoader : public std::enable_shared_from_this<AdsLoader> {
public:
    explicit AdsLoader(AdsSettings settings) : settings_(std::move(settings)) {}

    void setDelegate(std::weak_ptr<AdsLoaderDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AdsLoaderDelegate> delegate() const { return delegate_.lock(); }
    bool hasDelegate() const { return !delegate_.expired(); }
    const AdsSettings& settings() const { return settings_; }

    void requestAds(AdsRequest request);
    /// The ad tags requested so far, oldest first.
    const std::vector<std::string>& requestedTags() const { return requestedTags_; }

private:
    /// Asks for the document at `tag`, `wrappers` being the chain of wrappers that led there.
    void fetch(const std::string& tag, int depth, VastAd wrappers, std::shared_ptr<AdDisplayContainer> container);
    void onDocument(Result<VastAd> ad, int depth, VastAd wrappers, std::shared_ptr<AdDisplayContainer> container);
    /// Fails the request; `vastCode` (when not 0) goes to the chain's error URLs.
    void failChain(Error error, const VastAd& wrappers, int vastCode);
    void fail(Error error);

    AdsSettings settings_;
    std::weak_ptr<AdsLoaderDelegate> delegate_;
    std::vector<std::string> requestedTags_;
};

}  // namespace platform::media
