/*
 * Shows a four-row feedback form, sends it as JSON and keeps an unsent draft in user defaults.
 * viewDidLoad resets the state, then buildViews creates the controls and buildCells puts them into
 * fixed cells. Control callbacks copy the user's choices into members such as selectedRow_,
 * contactOn_ and rating_, which the row heights, the draft and the sent document all read. Each
 * appearance loads the draft; each disappearance stores it again unless didSubmit_ is set.
 * Submitting ends either in an alert that leaves the form open or in didFinishSubmittingFeedback,
 * which drops the draft and leaves the screen.
 */
#include "toolkits/settingskit/QJFeedbackViewController.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "toolkits/settingskit/ConnectivityHelper.hpp"
#include "toolkits/settingskit/MyLibrary.hpp"
#include "toolkits/settingskit/QJSettingsViewController.hpp"
#include "toolkits/settingskit/ToolkitLog.hpp"

namespace settingskit {

using platform::ui::Font;
using platform::ui::Rect;

namespace {

// The open height fits the 130-point picker placed at y = 5 with 5 points left below it (5 + 130 +
// 5 = 140).
constexpr double kPickerOpenHeight = 140;
constexpr double kPickerClosedHeight = 40;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes outside ASCII.
std::string lowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The machine's maker as the firmware names it; "unknown" when it does not say.
std::string manufacturer() {
    std::ifstream in("/sys/class/dmi/id/sys_vendor");
    std::string vendor;
    // If the file is missing or unreadable, getline leaves vendor empty, so no separate error
    // check is needed before the fallback below.
    std::getline(in, vendor);
    while (!vendor.empty() && std::isspace(static_cast<unsigned char>(vendor.back()))) vendor.pop_back();
    return vendor.empty() ? "unknown" : vendor;
}

// Reads a number from an object and falls back when the key is absent, the value is not numeric or
// it lies outside -1 to 1,000,000. Fractions are cut off, so 3.9 gives 3.
int intValue(const nlohmann::json& dictionary, const char* key, int fallback) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_number()) return fallback;
    const double value = found->get<double>();
    // Written as a negated range test so that NaN, which fails every comparison, also takes the
    // fallback. The check must come before the cast, because converting a double that does not fit
    // an int is undefined.
    if (!(value >= -1 && value <= 1'000'000)) return fallback;
    return static_cast<int>(value);
}

// A missing key and a value of another type both read as an empty string, so get never throws on a
// type mismatch.
std::string textValue(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

nlohmann::json CachedFeedback::dictionary() const {
    // The nested braces become a JSON object because every inner pair starts with a string. The
    // keys must stay the same as those read in fromDictionary, or kept drafts lose their values.
    return {{"selectCatRow", selectCatRow},
            {"feedbackString", feedbackString},
            {"contactOn", contactOn},
            {"userEmail", userEmail},
            {"rating", rating}};
}

CachedFeedback CachedFeedback::fromDictionary(const nlohmann::json& dictionary) {
    CachedFeedback cached;
    // Anything but an object, null included, yields the defaults: no category, no text, no contact
    // and no rating.
    if (!dictionary.is_object()) return cached;
    cached.selectCatRow = intValue(dictionary, "selectCatRow", -1);
    cached.feedbackString = textValue(dictionary, "feedbackString");
    const auto contact = dictionary.find("contactOn");
    // Accepts a boolean or a number, where any non-zero number means on: 1 gives true and 0 gives
    // false. A string such as "true" counts as off.
    cached.contactOn = contact != dictionary.end() && (contact->is_boolean()  ? contact->get<bool>()
                                                       : contact->is_number() ? contact->get<double>() != 0
                                                                              : false);
    cached.userEmail = textValue(dictionary, "userEmail");
    // Only the upper end needs capping here, since intValue already rejects values below -1. A
    // kept 250 becomes 100, while 2,000,000 is out of intValue's range and becomes -1, meaning not
    // rated.
    cached.rating = std::min(intValue(dictionary, "rating", -1), 100);
    return cached;
}

QJFeedbackViewController::QJFeedbackViewController(std::optional<std::vector<std::string>> categoriesList,
                                                   QJSettingsDataPtr settingsData, platform::UserDefaults& defaults)
    : defaults_(&defaults) {
    // Returning here leaves settingsData_ null and appName_ empty, so the other methods test
    // settingsData_ before using it.
    if (!categoriesList) return;
    categoriesList_ = std::move(*categoriesList);
    settingsData_ = std::move(settingsData);
    if (settingsData_) appName_ = settingsData_->appName();
}

QJFeedbackViewController::~QJFeedbackViewController() {
    // tableView_ is still null if the view was never loaded. Otherwise the table may be held
    // elsewhere and outlive the controller, so its links back are cleared.
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

const QJAppearance& QJFeedbackViewController::look() const {
    // Static because the method returns a reference, which has to stay valid after the call when
    // there is no settings data.
    static const QJAppearance toolkitLook;
    return settingsData_ ? settingsData_->appearance() : toolkitLook;
}

ConnectivityHelper QJFeedbackViewController::connectivity() const {
    return settingsData_ ? settingsData_->connectivity() : ConnectivityHelper();
}

bool QJFeedbackViewController::debugLogging() const {
    return settingsData_ && settingsData_->debugLogging();
}

// Works only while a shared_ptr owns the controller, so it must not be called from the constructor
// or the destructor. The callbacks store the result as a weak_ptr to avoid keeping the controller
// alive through its own controls.
std::shared_ptr<QJFeedbackViewController> QJFeedbackViewController::self() {
    return std::static_pointer_cast<QJFeedbackViewController>(shared_from_this());
}

void QJFeedbackViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto screen = platform::ui::Screen::main().bounds();
    view()->setFrame({0, 0, screen.width(), screen.height()});
    view()->setBackgroundColor(look().background);
    setTitle("Feedback");
    std::weak_ptr<QJFeedbackViewController> weak = self();
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::withTitle(
        "Submit", platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
            if (auto s = weak.lock()) s->submitFeedback();
        }));
    // The state is reset before buildViews runs, because the category label takes its first text
    // from currentCat_. A kept draft is applied later, in viewDidAppear.
    currentCat_ = kNoCategory;
    selectCat_ = false;
    rating_ = -1;
    selectedRow_ = -1;
    if (!settingsData_ || !settingsData_->showContactInFeedback()) contactOn_ = false;
    didSubmit_ = false;
    buildViews();
    buildCells();
}

// Creates the table and every control, and connects them to this controller. It must run before
// buildCells, which places these same objects into the cells.
void QJFeedbackViewController::buildViews() {
    const auto screen = platform::ui::Screen::main().bounds();
    const double top = contentTop();
    tableView_ = std::make_shared<platform::ui::TableView>(Rect(0, top, screen.width(), screen.height() - top),
                                                           platform::ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(platform::ui::Color::clear());
    tableView_->setSeparatorColor(look().separator);
    tableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self()));
    std::weak_ptr<QJFeedbackViewController> weak = self();
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->viewTapped();
    });
    // Lets the touch go on to the view under it, so a tap that ends editing can still select a row
    // or work a control.
    tap->setCancelsTouchesInView(false);
    tableView_->addGestureRecognizer(tap);
    view()->addSubview(tableView_);

    const double width = screen.width() - 20;  // the grouped card's content width
    categorySelectionLabel_ = std::make_shared<platform::ui::Label>(Rect(10, 5, width - 20, 20));
    categorySelectionLabel_->setFont(Font("HelveticaNeue-Light", 15));
    categorySelectionLabel_->setBackgroundColor(platform::ui::Color::clear());
    categorySelectionLabel_->setTextColor(look().text);
    categorySelectionLabel_->setText(currentCat_);
    // Shares the row with the selection label and starts hidden; tapping the row reveals it and
    // makes the row taller.
    catPicker_ = std::make_shared<platform::ui::PickerView>(Rect(10, 5, width - 20, 130));
    catPicker_->setDataSource(std::weak_ptr<platform::ui::PickerViewDataSource>(self()));
    catPicker_->setDelegate(std::weak_ptr<platform::ui::PickerViewDelegate>(self()));
    catPicker_->setHidden(true);

    feedbackField_ = std::make_shared<platform::ui::TextView>(Rect(5, 0, width - 10, 150));
    feedbackField_->setFont(Font("HelveticaNeue-Light", 14));
    feedbackField_->setBackgroundColor(platform::ui::Color::clear());
    feedbackField_->setTextColor(look().text);
    feedbackField_->setText(kPromptText);
    feedbackField_->setDelegate(std::weak_ptr<platform::ui::TextViewDelegate>(self()));

    // Placed at y = 50, exactly the height of the contact row while the switch is off. The clipped
    // cell therefore hides the field until the row grows to 90.
    emailField_ = std::make_shared<platform::ui::TextField>(Rect(10, 50, width - 20, 30));
    emailField_->setBorderStyle(platform::ui::TextField::BorderStyle::RoundedRect);
    emailField_->setPlaceholder("Email");
    emailField_->setFont(Font("HelveticaNeue-Light", 15));
    emailField_->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self()));
    checkContact_ = std::make_shared<platform::ui::Switch>();
    // The switch is measured first so it can be aligned to the right with a 10-point margin. With
    // a content width of 300 and a switch 50 wide, x is 300 - 10 - 50 = 240.
    const auto switchSize = checkContact_->sizeThatFits({});
    checkContact_->setFrame({width - 10 - switchSize.width, 10, switchSize.width, switchSize.height});
    checkContact_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto s = weak.lock()) s->switchChanged();
        },
        platform::ui::ControlEventValueChanged);

    rateView_ = std::make_shared<RateView>(Rect(10, 44, width - 20, 20));
    rateView_->setFullStarImage(myLibraryImageNamed("StarFullLarge.png"));
    rateView_->setEmptyStarImage(myLibraryImageNamed("StarEmptyLarge.png"));
    rateView_->setPadding(10);
    rateView_->setEditable(true);
    rateView_->setDelegate(std::weak_ptr<RateViewDelegate>(self()));
}

// Wraps the controls into four cells that live as long as the controller. They are kept and
// returned by index, not recycled, so the controls hold their contents while the table scrolls.
void QJFeedbackViewController::buildCells() {
    const double width = platform::ui::Screen::main().bounds().width() - 20;
    const auto& look = this->look();
    auto makeCell = [&look](const std::vector<std::shared_ptr<platform::ui::View>>& views, bool selectable) {
        auto cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::TableViewCellStyle::Default, "Cell");
        cell->setBackgroundColor(look.rowBackground);
        // Clipping is what hides content taller than the row, such as the e-mail field in a
        // 50-point row or the whole contact cell at height 0.
        cell->setClipsToBounds(true);
        if (!selectable) cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
        for (const auto& view : views) cell->contentView()->addSubview(view);
        return cell;
    };
    auto caption = [&look](Rect frame, const char* text) {
        auto label = std::make_shared<platform::ui::Label>(frame);
        label->setTextColor(look.text);
        label->setNumberOfLines(2);
        label->setFont(Font("HelveticaNeue-Light", 14));
        label->setBackgroundColor(platform::ui::Color::clear());
        label->setText(text);
        return std::static_pointer_cast<platform::ui::View>(label);
    };
    // The position in this list is the row number. tableViewHeightForRowAtIndexPath and
    // tableViewDidSelectRowAtIndexPath rely on the same order: category, text, contact, rating.
    cells_ = {
        makeCell({categorySelectionLabel_, catPicker_}, true),
        makeCell({feedbackField_}, true),
        makeCell({caption({10, 5, width - 90, 40}, "I would like someone to contact me about this issue."), emailField_,
                  checkContact_},
                 false),
        makeCell({caption({10, 0, width - 20, 40}, "What is your overall impression of this app?"), rateView_}, false),
    };
}

std::optional<std::string> QJFeedbackViewController::tableViewTitleForHeaderInSection(platform::ui::TableView&, int) {
    return "Please let us know how to make " + appName_ + " better for you!";
}

void QJFeedbackViewController::tableViewWillDisplayHeaderViewForSection(platform::ui::TableView&,
                                                                        platform::ui::View& header, int) {
    // Header views of another type have no textLabel to colour and are left as they are.
    if (auto* titled = dynamic_cast<platform::ui::TableViewHeaderFooterView*>(&header))
        titled->textLabel()->setTextColor(look().sectionTitle);
}

double QJFeedbackViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                                  const platform::ui::IndexPath& indexPath) {
    // Heights follow the current state, so any change to selectCat_ or contactOn_ has to be
    // followed by updateRows or reloadData to show. The contact row gets height 0 instead of being
    // removed, which keeps the row numbers fixed.
    switch (indexPath.row) {
        case 0:
            return selectCat_ ? kPickerOpenHeight : kPickerClosedHeight;
        case 1:
            return 150;
        case 2:
            if (!settingsData_ || !settingsData_->showContactInFeedback()) return 0;
            return contactOn_ ? 90 : 50;
        default:
            return 74;
    }
}

std::shared_ptr<platform::ui::TableViewCell> QJFeedbackViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView&, const platform::ui::IndexPath& indexPath) {
    // Clamping keeps the index inside the four cells: row -1 gives the first and row 7 the last.
    // cells_ must already have been filled by buildCells.
    const auto row = static_cast<std::size_t>(std::clamp(indexPath.row, 0, 3));
    return cells_[row];
}

// An empty update block makes the table ask for the row heights again without reloading the cells,
// so a field being edited is not disturbed.
void QJFeedbackViewController::updateRows() {
    tableView_->beginUpdates();
    tableView_->endUpdates();
}

void QJFeedbackViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                const platform::ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row != 0) return;
    // Only the category row reacts, and each tap switches the picker between open and closed. The
    // flag changes before updateRows because the row height is computed from it.
    selectCat_ = !selectCat_;
    catPicker_->setHidden(!selectCat_);
    updateRows();
}

// Editing.

void QJFeedbackViewController::textViewDidBeginEditing(platform::ui::TextView& textView) {
    // The prompt is ordinary text in the field, not a separate placeholder, so it has to be
    // removed before typing and put back when editing ends with nothing entered.
    if (textView.text() == kPromptText) textView.setText("");
    if (!textView.isFirstResponder()) textView.becomeFirstResponder();
}

void QJFeedbackViewController::textViewDidEndEditing(platform::ui::TextView& textView) {
    if (textView.text().empty()) textView.setText(kPromptText);
}

bool QJFeedbackViewController::textFieldShouldReturn(platform::ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void QJFeedbackViewController::viewTapped() {
    if (emailField_->isFirstResponder()) emailField_->resignFirstResponder();
    if (feedbackField_->isFirstResponder()) feedbackField_->resignFirstResponder();
}

void QJFeedbackViewController::switchChanged() {
    // contactOn_ is set before updateRows so that the row gets its new height, 90 with the e-mail
    // field or 50 without. Focus follows the switch, into the field or out of it.
    contactOn_ = checkContact_->isOn();
    if (contactOn_)
        emailField_->becomeFirstResponder();
    else
        emailField_->resignFirstResponder();
    updateRows();
}

void QJFeedbackViewController::rateViewChangedToNewRate(RateView&, int stars) {
    // Ratings are kept in steps of 20, so 4 stars become 80. Zero is a given rating, distinct from
    // -1, which means none was given.
    rating_ = stars * 20;
}

int QJFeedbackViewController::pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int) {
    return static_cast<int>(categoriesList_.size());
}

std::optional<std::string> QJFeedbackViewController::pickerViewTitleForRowForComponent(platform::ui::PickerView&,
                                                                                       int row, int) {
    if (row < 0 || static_cast<std::size_t>(row) >= categoriesList_.size()) return std::nullopt;
    return categoriesList_[static_cast<std::size_t>(row)];
}

std::shared_ptr<platform::ui::View> QJFeedbackViewController::pickerViewViewForRowForComponentReusingView(
    platform::ui::PickerView& picker, int row, int component, std::shared_ptr<platform::ui::View> reusing) {
    // A null or differently typed view makes the cast return null, and a new label is built.
    // Colour and text are set on both paths, since a reused label still carries those of its
    // earlier row.
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(reusing);
    if (!label) {
        label = std::make_shared<platform::ui::Label>();
        label->setFont(Font("HelveticaNeue-Light", 13));
        label->setTextAlignment(platform::ui::TextAlignment::Center);
        label->setNumberOfLines(3);
    }
    label->setTextColor(look().text);
    label->setText(pickerViewTitleForRowForComponent(picker, row, component).value_or(""));
    return label;
}

void QJFeedbackViewController::pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int) {
    selectCategoryRow(row);
}

// Serves both the picker's callback and loadCachedData. A row outside the list changes nothing; a
// valid one updates the label, closes the picker and shrinks the row.
void QJFeedbackViewController::selectCategoryRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= categoriesList_.size()) return;
    selectedRow_ = row;
    currentCat_ = categoriesList_[static_cast<std::size_t>(row)];
    categorySelectionLabel_->setText(currentCat_);
    selectCat_ = false;
    catPicker_->setHidden(true);
    updateRows();
}

// Submission.

std::string QJFeedbackViewController::feedbackText() const {
    const auto& text = feedbackField_->text();
    // Turns the prompt back into an empty string so that it is never stored in the draft as if the
    // user had typed it.
    return text == kPromptText ? std::string() : text;
}

// Has a side effect: when there is no connection it shows the offline alert itself, so callers
// only need to stop.
bool QJFeedbackViewController::hasNetwork() {
    if (connectivity().hasConnectivity()) return true;
    platform::ui::AlertView::create(QJSettingsViewController::kOfflineTitle, QJSettingsViewController::kOfflineMessage,
                                    {}, "OK")
        ->show();
    return false;
}

nlohmann::json QJFeedbackViewController::feedbackDocument() const {
    const auto& device = platform::Device::current();
    // Unset choices are sent as JSON null, so the service can tell them from real values: no
    // category chosen gives null, and rating_ -1 gives null while 0 stays 0.
    return {
        {"app_name", appName_},
        {"app_version", settingsData_ ? settingsData_->versionNumber() : std::string()},
        {"contact", contactOn_},
        {"feedback", feedbackField_->text()},
        {"operating_system", device.systemName()},
        {"operating_system_version", device.systemVersion()},
        {"manufacturer", manufacturer()},
        {"model", device.machineModelId()},
        {"wifi", connectivity().wifiIsON()},
        {"category", currentCat_ == kNoCategory ? nlohmann::json() : nlohmann::json(currentCat_)},
        {"email", emailField_->text()},
        {"rating", rating_ < 0 ? nlohmann::json() : nlohmann::json(rating_)},
    };
}

void QJFeedbackViewController::submitFeedback() {
    const auto& text = feedbackField_->text();
    // The prompt counts as no input whatever its letter case, so "type feedback" is refused as
    // well.
    if (text.empty() || lowerCased(text) == lowerCased(kPromptText)) {
        platform::ui::AlertView::create("Oops", "Please enter feedback", {}, "Ok")->show();
        return;
    }
    // submitting_ is tested first, so a second tap during a running request does nothing and does
    // not bring up the offline alert either.
    if (submitting_ || !hasNetwork()) return;
    auto base = platform::Bundle::main().infoString(kServiceURLKey);
    while (!base.empty() && base.back() == '/') base.pop_back();
    platform::net::Request request;
    // The address is the configured service and a fixed path; what the user wrote travels
    // only in the body.
    request.url = base + kPath;
    request.method = "PUT";
    request.setHeader("Content-Type", "application/json; charset=utf-8");
    request.body = feedbackDocument().dump();
    request.timeoutSeconds = kTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    submitting_ = true;
    std::weak_ptr<QJFeedbackViewController> weak = self();
    // The weak pointer lets the controller go away while the request runs; the reply is then
    // ignored. Otherwise submitting_ is cleared before the outcome is examined, so the user can
    // submit again after a failure.
    platform::net::HttpClient::shared().send(std::move(request), [weak](platform::net::Reply reply) {
        auto s = weak.lock();
        if (!s) return;
        s->submitting_ = false;
        // Not taken in: the user is told, the form stays, and it is kept for the next visit.
        if (!reply) {
            toolkitLog(s->debugLogging(), "Download Error = " + reply.error().description);
            s->showNotSentAlert(kUnreachableMessage);
            return;
        }
        if (!reply.value().isSuccess()) {
            toolkitLog(s->debugLogging(), "Feedback refused with HTTP status " + std::to_string(reply.value().status));
            s->showNotSentAlert(kRefusedMessage);
            return;
        }
        s->didFinishSubmittingFeedback(reply.value().body);
    });
}

void QJFeedbackViewController::showNotSentAlert(const std::string& reason) {
    platform::ui::AlertView::create(kNotSentTitle, reason + " " + kKeptMessage, {}, "OK")->show();
}

void QJFeedbackViewController::didFinishSubmittingFeedback(const std::string& reply) {
    // Must be set before the pop below: leaving the screen triggers viewWillDisappear, which would
    // otherwise store the form that deleteCachedData has just removed.
    didSubmit_ = true;
    deleteCachedData();
    toolkitLog(debugLogging(), "Response was " + reply);
    // The controller may be shown outside a navigation stack, in which case there is nothing to
    // pop and only the thanks appear.
    if (auto* navigation = navigationController()) navigation->popToRootViewController(true);
    platform::ui::AlertView::create("", kThanksMessage, {}, "OK")->show();
}

// The unsent form.

void QJFeedbackViewController::storeData() {
    CachedFeedback cached;
    cached.selectCatRow = selectedRow_;
    cached.feedbackString = feedbackText();
    cached.contactOn = contactOn_;
    cached.userEmail = emailField_->text();
    cached.rating = rating_;
    defaults_->setObject(kCachedDataKey, cached.dictionary());
    defaults_->synchronize();
}

// Needs the controls from viewDidLoad. Without a kept record it leaves the form untouched.
void QJFeedbackViewController::loadCachedData() {
    if (!defaults_->hasKey(kCachedDataKey)) return;
    const auto cached = CachedFeedback::fromDictionary(defaults_->objectForKey(kCachedDataKey));
    // The category list can differ from the one in use when the draft was stored, so the row is
    // checked before the picker sees it. With two categories, a kept row 3 is ignored.
    if (cached.selectCatRow >= 0 && static_cast<std::size_t>(cached.selectCatRow) < categoriesList_.size()) {
        catPicker_->selectRow(cached.selectCatRow, 0, true);
        selectCategoryRow(cached.selectCatRow);
    }
    // An empty text is skipped so that the prompt stays visible in the field.
    if (!cached.feedbackString.empty()) feedbackField_->setText(cached.feedbackString);
    contactOn_ = cached.contactOn;
    checkContact_->setOn(contactOn_);
    emailField_->setText(cached.userEmail);
    if (cached.rating >= 0) {
        rating_ = cached.rating;
        // Reverses the scaling of rateViewChangedToNewRate: 80 shows 4 stars. Integer division
        // rounds down, so a kept 75 shows 3.
        rateView_->setRating(rating_ / 20);
    }
    // Has the table ask for its heights again, because contactOn_ was changed here without going
    // through switchChanged.
    tableView_->reloadData();
}

void QJFeedbackViewController::deleteCachedData() {
    if (!defaults_->hasKey(kCachedDataKey)) return;
    toolkitLog(debugLogging(), "has key");
    defaults_->removeObjectForKey(kCachedDataKey);
    defaults_->synchronize();
}

void QJFeedbackViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    loadCachedData();
}

void QJFeedbackViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (!didSubmit_) storeData();
}

}  // namespace settingskit
