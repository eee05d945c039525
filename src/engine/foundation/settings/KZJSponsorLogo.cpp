/*
 * Keeps a sponsor logo picture up to date and hands it to the screen. Parser events supply the
 * portrait and landscape addresses, the display time and the polling interval; the stored defaults
 * supply the time of the last sync. When the connection manager reports that it is on, the
 * remaining wait is worked out, and then a pass is queued at once or after that wait and repeated
 * at the interval. Timers, observer and queued passes all refer back to this object, so the
 * destructor has to stop them before the members go.
 */
#include "engine/foundation/settings/KZJSponsorLogo.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJUpdateSponsorLogoOperation.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

// Reads a number from the start of the attribute's text, so "30 min" gives 30. A missing
// attribute, text with no leading number, and infinite or NaN values all give nothing, which lets
// callers keep their present setting.
std::optional<double> decimal(const platform::xml::XmlAttributes& attributes, std::string_view name) {
    auto value = attributes.value(name);
    if (!value) return std::nullopt;
    // `strtod` needs a terminated string, which a view does not promise.
    const std::string text(*value);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(parsed)) return std::nullopt;
    return parsed;
}

}  // namespace

KZJSponsorLogo::KZJSponsorLogo(const KZJSettings& settings) : settings_(settings) {}

void KZJSponsorLogo::setNetwork(KZJSponsorLogoNetwork network) {
    network_ = std::move(network);
    // The old observer goes first, so a network without a connection leaves none registered and a
    // replaced one is not heard any more.
    connectionObserver_.reset();
    if (!network_.connection) return;
    connectionObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionManagerIsON, network_.connection,
        [this](const platform::Notification&) { prepareCheckingForSponsorLogo(); },
        platform::NotificationCenter::Delivery::MainQueue);
}

KZJSponsorLogo::~KZJSponsorLogo() {
    // The observer is dropped before the timers so that no notification can set a new one. Running
    // passes hold a reference to this object, hence the wait after cancelling.
    connectionObserver_.reset();
    auto& loop = platform::RunLoop::main();
    if (startTimer_) loop.cancel(startTimer_);
    if (repeatTimer_) loop.cancel(repeatTimer_);
    if (operationQueue_) {
        operationQueue_->cancelAllOperations();
        operationQueue_->waitUntilAllOperationsAreFinished();
    }
}

std::filesystem::path KZJSponsorLogo::sponsorLogoPathForPortrait() const {
    return settings_.preferencesPath() / "SponsorLogoPortrait.image";
}

std::filesystem::path KZJSponsorLogo::sponsorLogoPathForLandscape() const {
    return settings_.preferencesPath() / "SponsorLogoLandscape.image";
}

// ---------------------------------------------------------------------------------------
// Configuration

void KZJSponsorLogo::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                     const platform::xml::XmlAttributes& attributes) {
    if (name != "sponsorImage") {
        isProcessingXML_ = false;
        return;
    }
    // An element without this attribute counts as meant for other screens, so it is read on every
    // display that is not 4-inch. Elements for the other screen class are passed over.
    const auto screenClass = attributes.value("for4InchDisplay");
    const bool for4Inch = screenClass && config_text::isTruthValue(*screenClass);
    if (for4Inch != KZJUtilUI::is4InchScreen()) return;
    isProcessingXML_ = true;
    // The interval is configured in minutes and kept in seconds: "30" becomes 1800. The display
    // time is kept as given.
    if (auto minutes = decimal(attributes, "pollingInterval")) syncInterval_ = *minutes * 60;
    if (auto seconds = decimal(attributes, "displayTime")) displayTime_ = *seconds;
    if (auto orientation = attributes.value("orientation")) logoOrientation_ = std::string(*orientation);
}

void KZJSponsorLogo::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!isProcessingXML_) return;
    // Only the exact text "Landscape" selects the landscape address; any other orientation, or
    // none, sets the portrait one. The text replaces the former value, which relies on the
    // settings handing on each run of text whole.
    if (logoOrientation_ == "Landscape")
        sponsorLogoURLLandscape_ = std::string(text);
    else
        sponsorLogoURLPortrait_ = std::string(text);
}

void KZJSponsorLogo::foundCDATA(platform::xml::XmlParser& parser, std::string_view bytes) {
    // Only the element's own CDATA: a CDATA block elsewhere (the message to the user) is no
    // logo address.
    foundCharacters(parser, bytes);
}

void KZJSponsorLogo::didEndElement(platform::xml::XmlParser&, std::string_view) {
    isProcessingXML_ = false;
}

// Expects `{"LastSyncTime": {"$date": seconds}}`, the shape `saveToDefaults` writes. Anything else
// leaves the present time untouched.
void KZJSponsorLogo::loadFromDefaults(platform::UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey("SponsorLogo");
    if (!stored.is_object()) return;
    auto it = stored.find("LastSyncTime");
    if (it == stored.end() || !it->is_object()) return;
    auto seconds = it->find("$date");
    if (seconds != it->end() && seconds->is_number())
        setLastSyncTime(platform::dateFromSecondsSince1970(seconds->get<double>()));
}

void KZJSponsorLogo::saveToDefaults(platform::UserDefaults& defaults) {
    auto time = lastSyncTime();
    // With no sync time nothing is written, so an entry already stored stays.
    if (!time) return;
    defaults.setObject("SponsorLogo", {{"LastSyncTime", {{"$date", platform::secondsSince1970(*time)}}}});
}

void KZJSponsorLogo::updateLastSyncTime() {
    setLastSyncTime(platform::now());
}

// ---------------------------------------------------------------------------------------
// Scheduling

void KZJSponsorLogo::prepareCheckingForSponsorLogo() {
    if (!sponsorLogoURLPortrait_ && !sponsorLogoURLLandscape_) return;
    if (syncInterval_ <= 0) return;
    // With no earlier sync the remaining time is 0 and checking starts at once. With an interval
    // of 1800 s and a sync 600 s ago, the first pass waits 1200 s.
    const auto last = lastSyncTime();
    double remaining = 0;
    if (last)
        remaining = syncInterval_ - (platform::secondsSince1970(platform::now()) - platform::secondsSince1970(*last));
    if (remaining <= 0) {
        startCheckingForSponsorLogo();
        return;
    }
    auto& loop = platform::RunLoop::main();
    if (startTimer_) loop.cancel(startTimer_);
    startTimer_ = platform::dispatchAfter(remaining, [this] {
        // The timer has fired, so its handle is cleared to keep later code from cancelling a spent
        // one.
        startTimer_ = 0;
        startCheckingForSponsorLogo();
    });
}

void KZJSponsorLogo::startCheckingForSponsorLogo() {
    // Blocks the caller until a running pass has ended, so the new round does not overlap the old
    // one.
    if (operationQueue_) {
        operationQueue_->cancelAllOperations();
        operationQueue_->waitUntilAllOperationsAreFinished();
    } else {
        operationQueue_ = std::make_unique<platform::OperationQueue>("KZJSponsorLogo", 1);
    }
    fireSyncSponsorLogo();
    auto& loop = platform::RunLoop::main();
    if (repeatTimer_) loop.cancel(repeatTimer_);
    // The first pass was queued just above, so the timer's first firing comes one full interval
    // later.
    repeatTimer_ = loop.schedule(platform::seconds(syncInterval_), platform::seconds(syncInterval_),
                                 [this] { fireSyncSponsorLogo(); });
}

void KZJSponsorLogo::fireSyncSponsorLogo() {
    // The queue is made here too, so a pass can be requested before regular checking has started.
    // Earlier passes are cancelled but not waited for, which keeps the timer callback short.
    if (!operationQueue_) operationQueue_ = std::make_unique<platform::OperationQueue>("KZJSponsorLogo", 1);
    operationQueue_->cancelAllOperations();
    operationQueue_->addOperation(std::make_shared<KZJUpdateSponsorLogoOperation>(*this));
}

void KZJSponsorLogo::waitUntilPassesFinished() {
    // The timers stay set, so another pass may be queued after this returns.
    if (operationQueue_) operationQueue_->waitUntilAllOperationsAreFinished();
}

// ---------------------------------------------------------------------------------------
// One pass

platform::Result<void> KZJSponsorLogo::syncSponsorLogo() {
    // Runs a pass directly, outside the queue, and reports just the first of its failures.
    KZJUpdateSponsorLogoOperation pass(*this);
    pass.start();
    if (pass.failures().empty()) return {};
    return pass.failures().front();
}

std::shared_ptr<platform::ui::Image> KZJSponsorLogo::getSponsorLogoImage() const {
    const int orientation = KZJUtilUI::deviceOrientation();
    // Orientations 3 and 4 take the landscape file; every other value falls back to portrait.
    const auto path =
        orientation == 3 || orientation == 4 ? sponsorLogoPathForLandscape() : sponsorLogoPathForPortrait();
    // The error code overload keeps a file system error from throwing. A missing file and a
    // picture that cannot be loaded both give null.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return platform::ui::Image::fromFile(path).valueOr(nullptr);
}

}  // namespace engine
