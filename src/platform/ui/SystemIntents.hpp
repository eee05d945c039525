#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::ui {

/// Kinds of share actions the sheet offers; excluding one hides it from the sheet.
inline constexpr std::string_view UIActivityTypePostToFacebook = "activity.post-to-facebook";
inline constexpr std::string_view UIActivityTypePostToTwitter = "activity.post-to-twitter";
inline constexpr std::string_view UIActivityTypeMessage = "activity.message";
inline constexpr std::string_view UIActivityTypeMail = "activity.mail";
inline constexpr std::string_view UIActivityTypePrint = "activity.print";
inline constexpr std::string_view UIActivityTypeCopyToPasteboard = "activity.copy-to-pasteboard";
inline constexpr std::string_view UIActivityTypeAssignToContact = "activity.assign-to-contact";
inline constexpr std::string_view UIActivityTypeSaveToCameraRoll = "activity.save-to-camera-roll";
inline constexpr std::string_view UIActivityTypePostToFlickr = "activity.post-to-flickr";
inline constexpr std::string_view UIActivityTypeAirDrop = "activity.airdrop";

/// One thing handed to the share sheet: a text or a URL.
struct ShareItem {
    enum class Kind { Text, URL };
    Kind kind = Kind::Text;
    std::string value;

    static ShareItem text(std::string value) { return {Kind::Text, std::move(value)}; }
    static ShareItem url(std::string value) { return {Kind::URL, std::move(value)}; }
};

/// An app-supplied action offered by the share sheet next to the system's own.
class Activity {
public:
    virtual ~Activity() = default;
    virtual std::string activityType() const = 0;
    virtual std::string activityTitle() const = 0;
    virtual bool canPerformWithActivityItems(const std::vector<ShareItem>& items) const = 0;
    virtual void prepareWithActivityItems(const std::vector<ShareItem>& items) = 0;
    virtual void performActivity() = 0;
};

struct ShareSheet {
    std::vector<ShareItem> items;
    std::vector<std::shared_ptr<Activity>> applicationActivities;
    std::vector<std::string> excludedActivityTypes;
};

struct MailComposition {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
};

/// One request the app made of the system, as recorded.
struct Intent {
    /// "openURL", "openStore", "openSettings", "pasteboard", "shareSheet", "mailComposer",
    /// "storeProduct", "networkActivityIndicator", "applicationBadge", "localNotification".
    std::string kind;
    nlohmann::json details = nlohmann::json::object();
};

/// What the app asks of the system outside its own screens: the browser, the store, the
/// settings app, the pasteboard, the share sheet, the mail composer, the status bar's
/// network-activity indicator and the app badge. On Linux there is no such system, so
/// every request is recorded here, in order, for tests and the app runner to read; the
/// runner may print them. Only http and https URLs are ever handed on to a browser:
/// anything else is refused and logged, so a link from a feed cannot start another
/// program through a custom scheme. Safe from any thread.
class SystemIntents {
public:
    static SystemIntents& shared();

    /// Records the URL for the system browser when its scheme is http or https and it names
    /// a host; returns false (and records nothing) otherwise.
    bool openURL(const std::string& url);
    static bool isBrowserURL(std::string_view url);

    void openStore(const std::string& appID);
    void openSettings();
    void presentStoreProduct(const std::string& itemID);

    void setPasteboardString(const std::string& text);
    std::optional<std::string> pasteboardString() const;

    /// Records the sheet; the sheet stays "open" until an activity is chosen or it is dismissed.
    void presentShareSheet(ShareSheet sheet);
    std::optional<ShareSheet> presentedShareSheet() const;
    /// The activity types the open sheet offers: the system's, minus the excluded ones, then
    /// the app's activities that can handle the items.
    std::vector<std::string> offeredActivityTypes() const;
    /// Chooses an offered activity of the open sheet, as the user would; an app activity
    /// is prepared and performed, "copy" puts the first item on the pasteboard. Returns
    /// false when the sheet does not offer it.
    bool chooseShareActivity(const std::string& activityType);
    void dismissShareSheet();

    void setCanSendMail(bool can);
    bool canSendMail() const;
    /// Records the composition; returns false without recording when mail cannot be sent.
    bool presentMailComposer(const MailComposition& mail);

    void setNetworkActivityIndicatorVisible(bool visible);
    bool isNetworkActivityIndicatorVisible() const;
    void setApplicationIconBadgeNumber(int number);
    int applicationIconBadgeNumber() const;
    /// A notification shown by the system at once: its text, and whether it offers an
    /// action button.
    void presentLocalNotificationNow(const std::string& alertBody, bool hasAction);

    std::vector<Intent> log() const;
    /// The recorded intents of one kind, oldest first.
    std::vector<Intent> intentsOfKind(std::string_view kind) const;
    /// Called for every intent recorded after it is installed (the runner prints them).
    void setObserver(std::function<void(const Intent&)> observer);
    /// Forgets the log, the pasteboard, the open sheet and the indicator states (between tests).
    void reset();

private:
    void record(Intent intent);

    mutable std::mutex mutex_;
    std::vector<Intent> log_;
    std::optional<std::string> pasteboard_;
    std::optional<ShareSheet> sheet_;
    bool canSendMail_ = true;
    bool networkActivityVisible_ = false;
    int badge_ = 0;
    std::function<void(const Intent&)> observer_;
};

}  // namespace platform::ui
