#include "platform/ui/SystemIntents.hpp"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.hpp"

namespace platform::ui {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const std::vector<std::string_view>& systemActivityTypes() {
    static const std::vector<std::string_view> types{UIActivityTypeMessage,         UIActivityTypeMail,
                                                     UIActivityTypePostToFacebook,  UIActivityTypePostToTwitter,
                                                     UIActivityTypePrint,           UIActivityTypeCopyToPasteboard,
                                                     UIActivityTypeAssignToContact, UIActivityTypeSaveToCameraRoll,
                                                     UIActivityTypePostToFlickr,    UIActivityTypeAirDrop};
    return types;
}

nlohmann::json itemsJson(const std::vector<ShareItem>& items) {
    auto list = nlohmann::json::array();
    for (const auto& item : items) {
        list.push_back({{"type", item.kind == ShareItem::Kind::URL ? "url" : "text"}, {"value", item.value}});
    }
    return list;
}

}  // namespace

SystemIntents& SystemIntents::shared() {
    static SystemIntents intents;
    return intents;
}

bool SystemIntents::isBrowserURL(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const auto rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    const auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const auto at = authority.rfind('@');
    const auto host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
    // Whitespace and control characters have no place in a URL handed to another program.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool SystemIntents::openURL(const std::string& url) {
    if (!isBrowserURL(url)) {
        platform::log("Refused to open a URL that is not an http or https address");
        return false;
    }
    record({"openURL", {{"url", url}}});
    return true;
}

void SystemIntents::openStore(const std::string& appID) {
    record({"openStore", {{"appID", appID}}});
}

void SystemIntents::openSettings() {
    record({"openSettings", nlohmann::json::object()});
}

void SystemIntents::presentStoreProduct(const std::string& itemID) {
    record({"storeProduct", {{"itemID", itemID}}});
}

void SystemIntents::setPasteboardString(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        pasteboard_ = text;
    }
    record({"pasteboard", {{"string", text}}});
}

std::optional<std::string> SystemIntents::pasteboardString() const {
    std::lock_guard lock(mutex_);
    return pasteboard_;
}

void SystemIntents::presentShareSheet(ShareSheet sheet) {
    nlohmann::json details{{"items", itemsJson(sheet.items)},
                           {"excludedActivityTypes", sheet.excludedActivityTypes},
                           {"applicationActivities", nlohmann::json::array()}};
    for (const auto& activity : sheet.applicationActivities) {
        if (activity) details["applicationActivities"].push_back(activity->activityType());
    }
    {
        std::lock_guard lock(mutex_);
        sheet_ = std::move(sheet);
    }
    record({"shareSheet", std::move(details)});
}

std::optional<ShareSheet> SystemIntents::presentedShareSheet() const {
    std::lock_guard lock(mutex_);
    return sheet_;
}

std::vector<std::string> SystemIntents::offeredActivityTypes() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> offered;
    if (!sheet_) return offered;
    const auto& excluded = sheet_->excludedActivityTypes;
    for (auto type : systemActivityTypes()) {
        if (std::find(excluded.begin(), excluded.end(), type) == excluded.end()) offered.emplace_back(type);
    }
    for (const auto& activity : sheet_->applicationActivities) {
        if (activity && activity->canPerformWithActivityItems(sheet_->items))
            offered.push_back(activity->activityType());
    }
    return offered;
}

bool SystemIntents::chooseShareActivity(const std::string& activityType) {
    const auto offered = offeredActivityTypes();
    if (std::find(offered.begin(), offered.end(), activityType) == offered.end()) return false;
    ShareSheet sheet;
    {
        std::lock_guard lock(mutex_);
        sheet = std::move(*sheet_);
        sheet_.reset();
    }
    record({"shareActivity", {{"activityType", activityType}}});
    for (const auto& activity : sheet.applicationActivities) {
        if (activity && activity->activityType() == activityType) {
            activity->prepareWithActivityItems(sheet.items);
            activity->performActivity();
            return true;
        }
    }
    if (activityType == UIActivityTypeCopyToPasteboard && !sheet.items.empty()) {
        setPasteboardString(sheet.items.front().value);
    }
    return true;
}

void SystemIntents::dismissShareSheet() {
    std::lock_guard lock(mutex_);
    sheet_.reset();
}

void SystemIntents::setCanSendMail(bool can) {
    std::lock_guard lock(mutex_);
    canSendMail_ = can;
}

bool SystemIntents::canSendMail() const {
    std::lock_guard lock(mutex_);
    return canSendMail_;
}

bool SystemIntents::presentMailComposer(const MailComposition& mail) {
    if (!canSendMail()) return false;
    record({"mailComposer",
            {{"to", mail.toRecipients}, {"subject", mail.subject}, {"body", mail.body}, {"isHTML", mail.bodyIsHTML}}});
    return true;
}

void SystemIntents::setNetworkActivityIndicatorVisible(bool visible) {
    {
        std::lock_guard lock(mutex_);
        if (networkActivityVisible_ == visible) return;
        networkActivityVisible_ = visible;
    }
    record({"networkActivityIndicator", {{"visible", visible}}});
}

bool SystemIntents::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    return networkActivityVisible_;
}

void SystemIntents::setApplicationIconBadgeNumber(int number) {
    {
        std::lock_guard lock(mutex_);
        badge_ = std::max(0, number);
    }
    record({"applicationBadge", {{"number", std::max(0, number)}}});
}

void SystemIntents::presentLocalNotificationNow(const std::string& alertBody, bool hasAction) {
    record({"localNotification", {{"alertBody", alertBody}, {"hasAction", hasAction}}});
}

int SystemIntents::applicationIconBadgeNumber() const {
    std::lock_guard lock(mutex_);
    return badge_;
}

std::vector<Intent> SystemIntents::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<Intent> SystemIntents::intentsOfKind(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Intent> out;
    for (const auto& intent : log_) {
        if (intent.kind == kind) out.push_back(intent);
    }
    return out;
}

void SystemIntents::setObserver(std::function<void(const Intent&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void SystemIntents::reset() {
    std::lock_guard lock(mutex_);
    log_.clear();
    pasteboard_.reset();
    sheet_.reset();
    canSendMail_ = true;
    networkActivityVisible_ = false;
    badge_ = 0;
}

void SystemIntents::record(Intent intent) {
    std::function<void(const Intent&)> observer;
    {
        std::lock_guard lock(mutex_);
        log_.push_back(intent);
        observer = observer_;
    }
    if (observer) observer(intent);
}

}  // namespace platform::ui
