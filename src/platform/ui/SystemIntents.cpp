/*
 * Takes the app's requests to the system, such as opening a page, sharing or writing mail, and
 * keeps each as an Intent in a log that an observer can follow. If desktop actions are set, some
 * requests are also carried out with them; otherwise sheets and composers stay presented until a
 * caller finishes them. State is guarded by mutex_, and methods usually store it first, release
 * the lock and then call record, so an observer may call back and finds the new state. Finish
 * handlers likewise run outside the lock.
 */
#include "platform/ui/SystemIntents.hpp"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which plain char can produce for bytes above 0x7f.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The order here is the order in which offeredActivityTypes lists them, ahead of the app's own
// activities.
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

constexpr char kCopyLinkTitle[] = "Copy Link";
/// The side of an activity's picture in the desktop sheet, in points: the size of a line of
/// its buttons' text, not of the phone's share sheet's tiles.
constexpr double kSheetIconSide = 24;

/// Escapes every byte but RFC 3986's unreserved characters and those listed in `keep`.
std::string escaped(std::string_view text, std::string_view keep = {}) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            keep.find(static_cast<char>(c)) != keep.npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

/// A plain address: one '@' between a non-empty name and domain, no blanks, controls or
/// characters that would start another part of the mailto address.
bool isPlainAddress(std::string_view address) {
    const auto at = address.find('@');
    // The checks run in this order so that at + 1 is only used once an '@' has been found. "@b",
    // "a@" and "a@b@c" all fail.
    if (at == 0 || at == address.npos || at + 1 == address.size() || address.find('@', at + 1) != address.npos)
        return false;
    return std::none_of(address.begin(), address.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7f || c == ',' || c == '?' || c == '&' || c == '%' || c == '#' || c == '<' ||
               c == '>' || c == '"' || c == '\\';
    });
}

/// The pieces of `text` between the separators, empty ones included.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        // For the last piece end is npos; the count is then far too large and substr cuts it at
        // the end of the text.
        out.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

/// The link the sheet's "Copy Link" copies: its first address, else its first item.
const ShareItem* linkItem(const std::vector<ShareItem>& items) {
    for (const auto& item : items)
        if (item.kind == ShareItem::Kind::URL) return &item;
    return items.empty() ? nullptr : &items.front();
}

}  // namespace

SystemIntents& SystemIntents::shared() {
    // The process's device is never destroyed: a worker still finishing a download when the
    // process exits (a provider's background update ends its network-activity scope) records
    // here after static destruction has begun.
    return Device::current().facility<SystemIntents>();
}

// Accepts http and https in either case, and only with a host. The host is what is left of the
// authority after removing user information, so an address with nothing but a user name or a port
// is refused.
bool SystemIntents::isBrowserURL(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const auto rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    // The search starts behind the two slashes: for "//h/p" it stops at 3, and 3 - 2 leaves the
    // one character "h". With no delimiter the length is huge and substr takes the whole rest.
    const auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // The last '@' ends the user information, so text before it cannot pass as the host.
    const auto at = authority.rfind('@');
    const auto host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
    // Whitespace and control characters have no place in a URL handed to another program.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// A refused address is neither recorded nor opened. Without desktop actions the recorded intent is
// the whole effect and counts as success; with them the result is theirs.
bool SystemIntents::openURL(const std::string& url) {
    if (!isBrowserURL(url)) {
        platform::log("Refused to open a URL that is not an http or https address");
        return false;
    }
    record({"openURL", {{"url", url}}});
    if (auto desktop = desktopActions()) return desktop->openInBrowser(url);
    return true;
}

// Records nothing, as its callers have already done so. An unusable address, including the empty
// one storePageURL returns on failure, is passed over in silence.
void SystemIntents::openOnDesktop(const std::string& url) {
    if (auto desktop = desktopActions(); desktop && isBrowserURL(url)) desktop->openInBrowser(url);
}

std::string SystemIntents::storePageURL(const std::string& appID) {
    // Only digits are let through, so an ID cannot add a path or a query to the store address.
    if (appID.empty() || !std::all_of(appID.begin(), appID.end(), [](unsigned char c) { return std::isdigit(c); }))
        return {};
    const auto prefix = platform::Bundle::main().infoString("AppStoreWebPageURL");
    if (!isBrowserURL(prefix)) return {};
    // Joined without a separator, so the configured prefix has to end exactly where the ID
    // belongs.
    return prefix + appID;
}

void SystemIntents::openStore(const std::string& appID) {
    // The ID is recorded as given, even if storePageURL then refuses it and no page opens.
    record({"openStore", {{"appID", appID}}});
    openOnDesktop(storePageURL(appID));
}

void SystemIntents::openSettings() {
    record({"openSettings", nlohmann::json::object()});
}

void SystemIntents::setStoreProductViewAvailable(bool available) {
    std::lock_guard lock(mutex_);
    storeProductViewAvailable_ = available;
}

bool SystemIntents::isStoreProductViewAvailable() const {
    std::lock_guard lock(mutex_);
    return storeProductViewAvailable_;
}

void SystemIntents::presentStoreProduct(const std::string& itemID, std::function<void()> didFinish) {
    {
        std::lock_guard lock(mutex_);
        // Stored before the intent is recorded, so an observer can already ask whether the product
        // is presented, or finish it.
        storeProductFinish_ = std::move(didFinish);
    }
    record({"storeProduct", {{"itemID", itemID}}});
    // Without desktop actions the product stays presented until finishStoreProduct is called. With
    // them the browser takes over and it finishes at once.
    if (!desktopActions()) return;
    openOnDesktop(storePageURL(itemID));
    finishStoreProduct();
}

bool SystemIntents::isStoreProductPresented() const {
    std::lock_guard lock(mutex_);
    // The optional itself marks the presentation, so a product presented with an empty handler
    // still counts.
    return storeProductFinish_.has_value();
}

void SystemIntents::finishStoreProduct() {
    std::optional<std::function<void()>> finish;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock clears the presentation and lets just one caller obtain the
        // handler. It is called after the lock is released, so it may present another product.
        finish.swap(storeProductFinish_);
    }
    if (finish && *finish) (*finish)();
}

// Builds the address for the desktop mail client. A subject "Hi you" with a body "x&y" ends it in
// "?subject=Hi%20you&body=x%26y". One recipient that is not a plain address makes the result
// empty, which callers take as failure. bodyIsHTML plays no part.
std::string SystemIntents::mailtoURL(const MailComposition& mail) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < mail.toRecipients.size(); ++i) {
        if (!isPlainAddress(mail.toRecipients[i])) return {};
        if (i > 0) url += ',';
        url += escaped(mail.toRecipients[i], "@+");
    }
    std::string query;
    if (!mail.subject.empty()) query += "subject=" + escaped(mail.subject);
    // The '&' is added only after a subject, so a mail with just a body starts its query with
    // "body=".
    if (!mail.body.empty()) query += (query.empty() ? "" : "&") + std::string("body=") + escaped(mail.body);
    if (!query.empty()) url += '?' + query;
    return url;
}

// Reads a mailto address back into a composition, or returns nothing if the scheme differs or a
// recipient is not plain. Recipients come from the path and from "to" fields; field names other
// than to, subject and body are ignored.
std::optional<MailComposition> SystemIntents::mailCompositionFromURL(std::string_view url) {
    constexpr std::string_view kScheme = "mailto:";
    if (url.size() < kScheme.size() || lower(url.substr(0, kScheme.size())) != kScheme) return std::nullopt;
    auto rest = url.substr(kScheme.size());
    // The fragment is cut off first, so a '?' inside it is not taken for the start of the query.
    rest = rest.substr(0, rest.find('#'));
    const auto query = rest.find('?');
    MailComposition mail;
    bool plain = true;
    auto addRecipients = [&](std::string_view list) {
        // The list is split before decoding, so an encoded comma does not make two recipients. It
        // stays within one address, which isPlainAddress then rejects because of the comma.
        for (auto piece : pieces(list, ',')) {
            auto address = percentDecoded(piece);
            if (address.empty()) continue;
            // A bad address only clears the flag here, and the whole composition is refused at the
            // end. Empty pieces, as in "a,,b", are skipped without harm.
            plain = plain && isPlainAddress(address);
            mail.toRecipients.push_back(std::move(address));
        }
    };
    addRecipients(rest.substr(0, query));
    if (query != std::string_view::npos) {
        for (auto field : pieces(rest.substr(query + 1), '&')) {
            const auto equals = field.find('=');
            const auto name = lower(percentDecoded(field.substr(0, equals)));
            // A field without '=' has an empty value, and the whole of it is the name.
            const auto value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
            if (name == "to")
                addRecipients(value);
            else if (name == "subject" && mail.subject.empty())
                mail.subject = percentDecoded(value);
            else if (name == "body" && mail.body.empty())
                mail.body = percentDecoded(value);
        }
    }
    if (!plain) return std::nullopt;
    return mail;
}

void SystemIntents::setPasteboardString(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        // Kept here as well, so pasteboardString gives back the text when no desktop clipboard is
        // connected.
        pasteboard_ = text;
    }
    record({"pasteboard", {{"string", text}}});
    if (auto desktop = desktopActions()) desktop->copyToClipboard(text);
}

std::optional<std::string> SystemIntents::pasteboardString() const {
    std::lock_guard lock(mutex_);
    return pasteboard_;
}

void SystemIntents::presentShareSheet(ShareSheet sheet) {
    // The details are gathered before the sheet is moved into sheet_, which would leave nothing to
    // read from.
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
    if (desktopActions()) showDesktopShareSheet();
}

std::vector<SystemIntents::SheetChoice> SystemIntents::desktopSheetChoices() const {
    // Called before locking, since offeredActivityTypes takes mutex_ itself.
    const auto offered = offeredActivityTypes();
    std::lock_guard lock(mutex_);
    std::vector<SheetChoice> choices;
    if (!sheet_) return choices;
    for (const auto& activity : sheet_->applicationActivities) {
        if (!activity) continue;
        const auto type = activity->activityType();
        // The desktop sheet shows the app's own activities that were offered, then "Copy Link".
        // The other system types have no entry, though chooseShareActivity accepts them.
        if (std::find(offered.begin(), offered.end(), type) != offered.end())
            choices.push_back({activity->activityTitle(), type, activity->activityImage()});
    }
    const bool copies = std::find(offered.begin(), offered.end(), UIActivityTypeCopyToPasteboard) != offered.end();
    if (copies && linkItem(sheet_->items))
        choices.push_back({kCopyLinkTitle, std::string(UIActivityTypeCopyToPasteboard), nullptr});
    return choices;
}

void SystemIntents::showDesktopShareSheet() {
    const auto choices = desktopSheetChoices();
    std::vector<std::string> titles;
    for (const auto& choice : choices) titles.push_back(choice.title);
    std::string message;
    // presentedShareSheet returns a copy, and linkItem points into it, so the text is copied while
    // that copy is still in scope.
    if (auto sheet = presentedShareSheet(); sheet && linkItem(sheet->items)) message = linkItem(sheet->items)->value;
    auto alert = AlertView::create("Share", message, {}, "Cancel", titles);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (!choices[i].image) continue;
        // Buttons follow the order of the choices, so choice i sits i places after the first other
        // button. The handler subtracts the same offset: with a first index of 1, button 3 is
        // choice 2.
        const int button = alert->firstOtherButtonIndex() + static_cast<int>(i);
        alert->setButtonImage(button, choices[i].image->scaledToSize({kSheetIconSide, kSheetIconSide}));
    }
    // The handler keeps its own copy of the choices, because the alert is answered after this
    // method has returned.
    alert->setHandler([this, choices](AlertView& view, int index) {
        const int choice = index - view.firstOtherButtonIndex();
        if (index == view.cancelButtonIndex() || choice < 0 || choice >= static_cast<int>(choices.size())) {
            // Cancel, or an index that matches no choice, closes the sheet without recording an
            // activity.
            dismissShareSheet();
            return;
        }
        chooseShareActivity(choices[static_cast<std::size_t>(choice)].activityType);
    });
    alert->show();
}

std::optional<ShareSheet> SystemIntents::presentedShareSheet() const {
    std::lock_guard lock(mutex_);
    return sheet_;
}

// Lists the system types that are not excluded, then the app's activities that accept the items.
// The exclusions apply to the system types only. With no sheet presented the list is empty.
std::vector<std::string> SystemIntents::offeredActivityTypes() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> offered;
    if (!sheet_) return offered;
    const auto& excluded = sheet_->excludedActivityTypes;
    for (auto type : systemActivityTypes()) {
        if (std::find(excluded.begin(), excluded.end(), type) == excluded.end()) offered.emplace_back(type);
    }
    for (const auto& activity : sheet_->applicationActivities) {
        // Runs with mutex_ held, so an activity's check must not call methods here that take the
        // lock.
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
        // The sheet is taken out and closed before the activity runs, so the activity can present
        // a sheet of its own without this call closing it.
        sheet = std::move(*sheet_);
        sheet_.reset();
    }
    record({"shareActivity", {{"activityType", activityType}}});
    for (const auto& activity : sheet.applicationActivities) {
        // The app's activities come before the built-in copy, so one that uses the same type
        // replaces it. The first match is performed and ends the search.
        if (activity && activity->activityType() == activityType) {
            activity->prepareWithActivityItems(sheet.items);
            activity->performActivity();
            return true;
        }
    }
    // Copying is the only system activity with an effect here; the others end with the recorded
    // intent and still return true.
    if (activityType == UIActivityTypeCopyToPasteboard) {
        if (const auto* link = linkItem(sheet.items)) setPasteboardString(link->value);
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

// Returns false with nothing recorded if mail is switched off. Without desktop actions it returns
// true and the composer stays open until finishMailComposer. With them the mail is handed over at
// once, and didFinish runs before this method returns.
bool SystemIntents::presentMailComposer(const MailComposition& mail, std::function<void(MailComposeResult)> didFinish) {
    if (!canSendMail()) return false;
    {
        std::lock_guard lock(mutex_);
        mailComposerFinish_ = std::move(didFinish);
    }
    record({"mailComposer",
            {{"to", mail.toRecipients}, {"subject", mail.subject}, {"body", mail.body}, {"isHTML", mail.bodyIsHTML}}});
    auto desktop = desktopActions();
    if (!desktop) return true;
    const auto url = mailtoURL(mail);
    if (url.empty()) platform::log("Refused to hand the mail client a recipient that is not a plain address");
    const bool taken = !url.empty() && desktop->composeMail(url);
    // Saved says only that the client took the address; whether the mail is ever sent is not known
    // here.
    finishMailComposer(taken ? MailComposeResult::Saved : MailComposeResult::Failed);
    return taken;
}

bool SystemIntents::isMailComposerPresented() const {
    std::lock_guard lock(mutex_);
    return mailComposerFinish_.has_value();
}

void SystemIntents::finishMailComposer(MailComposeResult result) {
    std::optional<std::function<void(MailComposeResult)>> finish;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock and called outside it, so a second call finds nothing and the
        // handler may open a new composer.
        finish.swap(mailComposerFinish_);
    }
    if (finish && *finish) (*finish)(result);
}

void SystemIntents::setNetworkActivityIndicatorVisible(bool visible) {
    {
        std::lock_guard lock(mutex_);
        // Setting the same value again is not recorded. The count of running activities is left
        // alone.
        if (networkActivityVisible_ == visible) return;
        networkActivityVisible_ = visible;
    }
    record({"networkActivityIndicator", {{"visible", visible}}});
}

void SystemIntents::beginNetworkActivity() {
    {
        // Count and state change together, so a begin and an end on two threads cannot
        // leave the indicator off while a download runs.
        std::lock_guard lock(mutex_);
        // Two overlapping downloads count 1, 2, 1, 0, and only the first begin and the last end
        // are recorded. If the indicator is already on, the activity is just counted.
        if (networkActivities_++ > 0 || networkActivityVisible_) return;
        networkActivityVisible_ = true;
    }
    record({"networkActivityIndicator", {{"visible", true}}});
}

void SystemIntents::endNetworkActivity() {
    {
        std::lock_guard lock(mutex_);
        // Zero is tested before the decrement, so an end without a begin cannot take the count
        // below zero. The last end turns the indicator off even if it was switched on directly.
        if (networkActivities_ == 0 || --networkActivities_ > 0 || !networkActivityVisible_) return;
        networkActivityVisible_ = false;
    }
    record({"networkActivityIndicator", {{"visible", false}}});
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
    // Records the clamped number, so the log agrees with the stored badge: -3 is logged as 0.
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

// Returns copies in the order in which they were recorded, so the caller can use them without the
// lock.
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

void SystemIntents::setDesktopActions(std::shared_ptr<DesktopActions> actions) {
    std::lock_guard lock(mutex_);
    desktop_ = std::move(actions);
}

std::shared_ptr<DesktopActions> SystemIntents::desktopActions() const {
    std::lock_guard lock(mutex_);
    // Returns a shared pointer, so the actions stay alive through a caller's use even if another
    // thread replaces them meanwhile.
    return desktop_;
}

void SystemIntents::record(Intent intent) {
    std::function<void(const Intent&)> observer;
    {
        std::lock_guard lock(mutex_);
        log_.push_back(intent);
        // Copied under the lock and called after it, so the observer may read the log or replace
        // itself. The intent is already in the log by then.
        observer = observer_;
    }
    if (observer) observer(intent);
}

}  // namespace platform::ui
