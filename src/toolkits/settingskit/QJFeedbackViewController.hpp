#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Label.hpp"
#include "platform/ui/PickerView.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextView.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolkits/settingskit/ConnectivityHelper.hpp"
#include "toolkits/settingskit/QJSettingsData.hpp"
#include "toolkits/settingskit/RateView.hpp"

namespace platform {
class UserDefaults;
}

namespace settingskit {

/// What the user put into the feedback form and has not sent yet, as kept in user defaults
/// between visits ("QJFeedbackData").
struct CachedFeedback {
    int selectCatRow = -1;
    std::string feedbackString;
    bool contactOn = false;
    std::string userEmail;
    int rating = -1;

    nlohmann::json dictionary() const;
    /// Reads a kept record; wrong types and out-of-range numbers read as "not given".
    static CachedFeedback fromDictionary(const nlohmann::json& dictionary);
};

/// The feedback form: a category, a text, optionally a request to be contacted with an
/// e-mail address, and a star rating, sent with facts about the device as one JSON document
/// by PUT to "<FeedbackServiceURL>/feedback/create". What the user typed is kept until the
/// service has accepted it (a 2xx answer); any other outcome keeps it for the next visit.
/// Main thread only; the reply comes back on the main run loop.
class QJFeedbackViewController : public platform::ui::ViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public platform::ui::TextViewDelegate,
                                 public platform::ui::TextFieldDelegate,
                                 public platform::ui::PickerViewDataSource,
                                 public platform::ui::PickerViewDelegate,
                                 public RateViewDelegate {
public:
    static constexpr const char* kCachedDataKey = "QJFeedbackData";
    static constexpr const char* kPromptText = "Type Feedback";
    static constexpr const char* kNoCategory = "Select a category...";
    static constexpr const char* kThanksMessage = "Thanks for your feedback!";
    /// What the user reads when the service did not take the form in.
    static constexpr const char* kNotSentTitle = "Feedback Not Sent";
    static constexpr const char* kUnreachableMessage = "The feedback service could not be reached.";
    static constexpr const char* kRefusedMessage = "The feedback service did not accept your feedback.";
    static constexpr const char* kKeptMessage = "Your feedback is kept here; please try again later.";
    /// The information-dictionary key of the feedback service's address.
    static constexpr const char* kServiceURLKey = "FeedbackServiceURL";
    static constexpr const char* kPath = "/feedback/create";
    static constexpr double kTimeoutSeconds = 10;

    /// With no category list the form keeps no categories and no configuration. The unsent
    /// form is kept in `defaults` (the app's), which must outlive the form.
    QJFeedbackViewController(std::optional<std::vector<std::string>> categoriesList, QJSettingsDataPtr settingsData,
                             platform::UserDefaults& defaults);
    ~QJFeedbackViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    /// Checks the text and the connection, then sends the form.
    void submitFeedback();
    /// A 2xx reply arrived: forgets the kept form, returns to the first screen of the stack
    /// and thanks the user.
    void didFinishSubmittingFeedback(const std::string& reply);
    void showNotSentAlert(const std::string& reason);
    /// The document the form sends now (facts about the device included).
    nlohmann::json feedbackDocument() const;
    void storeData();
    void loadCachedData();
    void deleteCachedData();
    bool hasNetwork();

    void switchChanged();
    void viewTapped();
    void selectCategoryRow(int row);

    const std::vector<std::string>& categoriesList() const { return categoriesList_; }
    const QJSettingsDataPtr& settingsData() const { return settingsData_; }
    const std::string& currentCat() const { return currentCat_; }
    bool selectCat() const { return selectCat_; }
    int selectedRow() const { return selectedRow_; }
    int rating() const { return rating_; }
    bool contactOn() const { return contactOn_; }
    bool didSubmit() const { return didSubmit_; }
    bool isSubmitting() const { return submitting_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::TextView>& feedbackField() const { return feedbackField_; }
    const std::shared_ptr<platform::ui::TextField>& emailField() const { return emailField_; }
    const std::shared_ptr<platform::ui::Switch>& checkContact() const { return checkContact_; }
    const std::shared_ptr<platform::ui::PickerView>& catPicker() const { return catPicker_; }
    const std::shared_ptr<RateView>& rateView() const { return rateView_; }
    const std::shared_ptr<platform::ui::Label>& categorySelectionLabel() const { return categorySelectionLabel_; }

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int) override { return 4; }
    std::optional<std::string> tableViewTitleForHeaderInSection(platform::ui::TableView&, int) override;
    void tableViewWillDisplayHeaderViewForSection(platform::ui::TableView&, platform::ui::View& header,
                                                  int section) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                            const platform::ui::IndexPath& indexPath) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;

    void textViewDidBeginEditing(platform::ui::TextView& textView) override;
    void textViewDidEndEditing(platform::ui::TextView& textView) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    int numberOfComponentsInPickerView(platform::ui::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(platform::ui::PickerView&, int row, int) override;
    /// A centred label of up to three lines, so long category names stay readable.
    std::shared_ptr<platform::ui::View> pickerViewViewForRowForComponentReusingView(
        platform::ui::PickerView& picker, int row, int component, std::shared_ptr<platform::ui::View> reusing) override;
    void pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int) override;
    void rateViewChangedToNewRate(RateView&, int stars) override;

private:
    std::shared_ptr<QJFeedbackViewController> self();
    /// The colours the settings data hands in, or the toolkit's own.
    const QJAppearance& look() const;
    /// The connection test the settings data hands in, or the platform's.
    ConnectivityHelper connectivity() const;
    bool debugLogging() const;
    void buildViews();
    void buildCells();
    void updateRows();
    std::string feedbackText() const;

    std::vector<std::string> categoriesList_;
    QJSettingsDataPtr settingsData_;
    platform::UserDefaults* defaults_;
    std::string appName_;
    std::string currentCat_ = kNoCategory;
    bool selectCat_ = false;
    int selectedRow_ = -1;
    int rating_ = -1;
    bool contactOn_ = false;
    bool didSubmit_ = false;
    bool submitting_ = false;

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::vector<std::shared_ptr<platform::ui::TableViewCell>> cells_;
    std::shared_ptr<platform::ui::Label> categorySelectionLabel_;
    std::shared_ptr<platform::ui::TextField> emailField_;
    std::shared_ptr<platform::ui::TextView> feedbackField_;
    std::shared_ptr<platform::ui::Switch> checkContact_;
    std::shared_ptr<platform::ui::PickerView> catPicker_;
    std::shared_ptr<RateView> rateView_;
};

}  // namespace settingskit
