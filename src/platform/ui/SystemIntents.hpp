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

class Image;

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
    /// The picture beside the title in the sheet, drawn in the sheet's tint through its alpha
    /// (a template); none shows the title alone.
    virtual std::shared_ptr<Image> activityImage() const { return nullptr; }
    virtual bool canPerformWithActivityItems(const std::vector<ShareItem>& items) const = 0;
    virtual void prepareWithActivityItems(const std::vector<ShareItem>& items) = 0;
    virtual void performActivity() = 0;
};

struct ShareSheet {
    std::vector<ShareItem> items;
    std::vector<std::shared_ptr<Activity>> applicationActivities;
    std::vector<std::string> excludedActivityTypes;
};

/// How a mail composition ended. A composition handed to the desktop's mail client ends as
/// `Saved` at once: the message is the client's from then on, sent or not by the user there.
enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

struct MailComposition {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
};

/// The desktop's own ways of carrying out what the app asks, present only in a run with a
/// window: the browser (`xdg-open`), the mail client (`xdg-email`) and the clipboard. Each
/// answers whether the desktop took the request. Headless runs have none, so what they ask
/// is only recorded and scripts and tests stay deterministic.
class DesktopActions {
public:
    virtual ~DesktopActions() = default;
    /// An http or https address, already checked.
    virtual bool openInBrowser(const std::string& url) = 0;
    /// A mailto address, already escaped.
    virtual bool composeMail(const std::string& mailtoURL) = 0;
    virtual bool copyToClipboard(const std::string& text) = 0;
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
/// network-activity indicator and the app badge. Every request is recorded here, in order,
/// for tests and the app runner to read; the runner prints them. With desktop actions
/// installed (a window run) the browser, store, mail and clipboard requests also happen on
/// the desktop, and the share sheet is shown as a sheet of our own offering the app's
/// activities (such as "Open in Browser") and "Copy Link". Only http and https URLs are ever
/// handed on to a browser and only mailto addresses to the mail client: anything else is
/// refused and logged, so a link from a feed cannot start another program through a custom
/// scheme. Safe from any thread, except the desktop share sheet, which is shown on the main
/// thread where the app presents its sheets.
class SystemIntents {
public:
    static SystemIntents& shared();

    /// Records the URL for the system browser when its scheme is http or https and it names
    /// a host; returns false (and records nothing) otherwise.
    bool openURL(const std::string& url);
    static bool isBrowserURL(std::string_view url);

    /// The store page of an app: on a desktop its web address, the app information's
    /// "AppStoreWebPageURL" followed by the numeric id, opens in the browser.
    void openStore(const std::string& appID);
    /// Linux has no settings page of the app to open: only recorded.
    void openSettings();
    /// Whether the system can show an app's store page inside the app; when it cannot, the
    /// app opens the page's address instead. On by default; a test turns it off.
    void setStoreProductViewAvailable(bool available);
    bool isStoreProductViewAvailable() const;
    /// Shows the store page of an item, which stays open until the user closes it
    /// (`finishStoreProduct`); `didFinish` is then called. On a desktop the page opens in the
    /// browser, outside the app, so it is finished at once.
    void presentStoreProduct(const std::string& itemID, std::function<void()> didFinish = {});
    bool isStoreProductPresented() const;
    /// The user closes the store page: calls its `didFinish` on the calling thread.
    void finishStoreProduct();
    /// The web address of an app's store page; empty without a numeric id or a configured
    /// http(s) prefix.
    static std::string storePageURL(const std::string& appID);
    /// The composition as one mailto address, every part escaped; empty when a recipient is
    /// not a plain address.
    static std::string mailtoURL(const MailComposition& mail);
    /// The composition a mailto link asks for (a link in a page, say): its recipients, before
    /// the "?" and in "to" fields, its "subject" and its "body", percent-decoded. Other fields
    /// (copies, attachments, any header) are left out, so a link composes nothing but a
    /// message to its addresses. None when it is no mailto link, or names a recipient that is
    /// not a plain address.
    static std::optional<MailComposition> mailCompositionFromURL(std::string_view url);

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
    /// The composer stays open until it finishes (`finishMailComposer`), which calls
    /// `didFinish` with its result. On a desktop the desktop's mail client takes the
    /// composition, and the composer finishes at once: `Saved`, or `Failed` when the mail
    /// client could not be started (the call then also answers false).
    bool presentMailComposer(const MailComposition& mail, std::function<void(MailComposeResult)> didFinish = {});
    bool isMailComposerPresented() const;
    /// The user ends the composition: calls its `didFinish` on the calling thread.
    void finishMailComposer(MailComposeResult result);

    void setNetworkActivityIndicatorVisible(bool visible);
    bool isNetworkActivityIndicatorVisible() const;
    /// Counted network activity of background work (several downloads on several threads at
    /// once): the indicator shows from the first begin to the last end, so one finished
    /// download does not hide it while others still run.
    void beginNetworkActivity();
    void endNetworkActivity();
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

    /// Installs (or, with null, removes) the desktop's actions; the runner does so while its
    /// window is open.
    void setDesktopActions(std::shared_ptr<DesktopActions> actions);
    std::shared_ptr<DesktopActions> desktopActions() const;

    /// The titles of the desktop share sheet, in order, the activity each chooses and its picture.
    struct SheetChoice {
        std::string title;
        std::string activityType;
        /// The activity's picture; none for "Copy Link" and an activity without one.
        std::shared_ptr<Image> image;
    };
    std::vector<SheetChoice> desktopSheetChoices() const;

private:
    void record(Intent intent);
    void openOnDesktop(const std::string& url);
    void showDesktopShareSheet();

    mutable std::mutex mutex_;
    std::vector<Intent> log_;
    std::optional<std::string> pasteboard_;
    std::optional<ShareSheet> sheet_;
    bool canSendMail_ = true;
    bool storeProductViewAvailable_ = true;
    std::optional<std::function<void()>> storeProductFinish_;
    std::optional<std::function<void(MailComposeResult)>> mailComposerFinish_;
    bool networkActivityVisible_ = false;
    int networkActivities_ = 0;
    int badge_ = 0;
    std::function<void(const Intent&)> observer_;
    std::shared_ptr<DesktopActions> desktop_;
};

/// The indicator shown for the life of a scope (a background download).
class NetworkActivityScope {
public:
    NetworkActivityScope() { SystemIntents::shared().beginNetworkActivity(); }
    ~NetworkActivityScope() { SystemIntents::shared().endNetworkActivity(); }
    NetworkActivityScope(const NetworkActivityScope&) = delete;
    NetworkActivityScope& operator=(const NetworkActivityScope&) = delete;
};

}  // namespace platform::ui
