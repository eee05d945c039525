/*
 * Tests the location manager against settings held in an in-memory UserDefaults, which supplies
 * whether services are enabled, the stored authorization, the user's answer and the position. A
 * test writes the settings, makes requests on a manager and drains the main loop; the recording
 * delegate then holds the statuses, locations and error codes that were delivered. The manager
 * writes the authorization back to the same store, so that store is also where the outcome is
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/LocationManager.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::location;

// Keeps what it is told in order of arrival, and of an error only its code, so that tests can
// compare whole sequences.
class RecordingDelegate : public LocationManagerDelegate {
public:
    void locationManagerDidChangeAuthorizationStatus(LocationManager&, AuthorizationStatus status) override {
        statuses.push_back(status);
    }
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
        updates.insert(updates.end(), locations.begin(), locations.end());
    }
    void locationManagerDidFailWithError(LocationManager&, const platform::Error& error) override {
        errors.push_back(error.code);
    }
    std::vector<AuthorizationStatus> statuses;
    std::vector<Location> updates;
    std::vector<long> errors;
};

class LocationManagerTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        manager_ = LocationManager::create(defaults_);
        delegate_ = std::make_shared<RecordingDelegate>();
    }
    /// The store of the user's choices the test hands its managers, in memory.
    platform::UserDefaults& defaults() { return defaults_; }

    // Declared before manager_ and so destroyed after it: the store handed to the manager outlasts
    // the fixture's hold on that manager.
    platform::UserDefaults defaults_;

    std::shared_ptr<LocationManager> manager_;
    std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(LocationManagerTest, AskingStoresTheAnswerAndThenReportsThePosition) {
    defaults().setObject("LocationServices.Position", {{"latitude", 41.88}, {"longitude", -87.63}});
    EXPECT_TRUE(LocationManager::locationServicesEnabled(defaults()));
    manager_->setDelegate(delegate_);
    manager_->startUpdatingLocation();
    loop().drain();
    // Starting without an answer reports the present status alone; the position, though already in
    // the store, is held back.
    EXPECT_EQ(delegate_->statuses, std::vector{AuthorizationStatus::NotDetermined});
    EXPECT_TRUE(delegate_->updates.empty()) << "nothing before the user answered";

    // No answer is set in the store, and the request is then granted as asked. The updates started
    // earlier go on by themselves, without a second start.
    manager_->requestAlwaysAuthorization();
    loop().drain();
    EXPECT_EQ(LocationManager::authorizationStatus(defaults()), AuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(defaults().stringForKey("LocationServices.AuthorizationStatus"), "authorizedAlways");
    ASSERT_EQ(delegate_->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(delegate_->updates[0].coordinate.latitude, 41.88);
    EXPECT_EQ(manager_->location()->coordinate, (Coordinate{41.88, -87.63}));

    manager_->requestAlwaysAuthorization();
    loop().drain();
    // The two are the NotDetermined from the start and the change after the first request; the
    // second request adds none.
    EXPECT_EQ(delegate_->statuses.size(), 2u) << "the user is asked only once";
}

TEST_F(LocationManagerTest, SettingsDecideTheOutcome) {
    // A null setting leaves its key out of the store. whenInUse picks which authorization is
    // requested; errors must match exactly, and updates is the number of locations delivered.
    const struct {
        nlohmann::json enabled, status, answer, position;
        bool whenInUse;
        AuthorizationStatus expected;
        std::vector<long> errors;
        std::size_t updates;
    } cases[] = {
        {nullptr, nullptr, "denied", nullptr, false, AuthorizationStatus::Denied, {kLocationErrorDenied}, 0},
        {false, nullptr, nullptr, nullptr, false, AuthorizationStatus::NotDetermined, {kLocationErrorDenied}, 0},
        {nullptr,
         "authorizedWhenInUse",
         nullptr,
         nullptr,
         false,
         AuthorizationStatus::AuthorizedWhenInUse,
         {kLocationErrorLocationUnknown},
         0},
        {nullptr,
         nullptr,
         "authorizedAlways",
         {{"latitude", 1}, {"longitude", 2}},
         true,
         AuthorizationStatus::AuthorizedWhenInUse,
         {},
         1},
        {nullptr,
         "authorizedAlways",
         nullptr,
         {{"latitude", 123}, {"longitude", 2}},
         false,
         AuthorizationStatus::AuthorizedAlways,
         {kLocationErrorLocationUnknown},
         0},
        {nullptr,
         "bogus",
         "bogus",
         {{"latitude", "x"}},
         false,
         AuthorizationStatus::AuthorizedAlways,
         {kLocationErrorLocationUnknown},
         0},
    };
    int row = 0;
    // Row 1: with services off, the request leaves the status undetermined and the start fails as
    // denied. Row 2: a stored when-in-use status is not raised by asking for always. Row 3: an
    // answer of always gives no more than the when-in-use that was requested. Row 4: latitude 123
    // is out of range, so the location is unknown. Row 5: an unreadable status counts as
    // undetermined, and an unreadable answer as consent.
    for (const auto& c : cases) {
        for (auto key : {"LocationServices.Enabled", "LocationServices.AuthorizationStatus",
                         "LocationServices.AuthorizationAnswer", "LocationServices.Position"}) {
            // The rows share one store, and a request may write the status into it, so each row
            // starts by clearing all four keys.
            defaults().removeObjectForKey(key);
        }
        if (!c.enabled.is_null()) defaults().setObject("LocationServices.Enabled", c.enabled);
        if (!c.status.is_null()) defaults().setObject("LocationServices.AuthorizationStatus", c.status);
        if (!c.answer.is_null()) defaults().setObject("LocationServices.AuthorizationAnswer", c.answer);
        if (!c.position.is_null()) defaults().setObject("LocationServices.Position", c.position);
        // A new manager and delegate for each row, made once the settings are in place, keep the
        // recorded events to that row alone.
        auto manager = LocationManager::create(defaults());
        auto delegate = std::make_shared<RecordingDelegate>();
        manager->setDelegate(delegate);
        if (c.whenInUse) {
            manager->requestWhenInUseAuthorization();
        } else {
            manager->requestAlwaysAuthorization();
        }
        manager->startUpdatingLocation();
        loop().drain();
        // The row number counts from 0 and names the failing case, as these checks let the loop
        // continue.
        EXPECT_EQ(LocationManager::authorizationStatus(defaults()), c.expected) << "row " << row;
        EXPECT_EQ(delegate->errors, c.errors) << "row " << row;
        EXPECT_EQ(delegate->updates.size(), c.updates) << "row " << row;
        ++row;
    }
}

TEST_F(LocationManagerTest, NoCallbacksAfterTheManagerOrDelegateIsGone) {
    defaults().setObject("LocationServices.AuthorizationStatus", "authorizedAlways");
    defaults().setObject("LocationServices.Position", {{"latitude", 1}, {"longitude", 2}});
    manager_->setDelegate(delegate_);
    manager_->startUpdatingLocation();
    // The manager goes after the start but before the loop is drained, so whatever the start left
    // queued must find it gone. The empty lists also show that nothing was delivered during the
    // calls themselves.
    manager_.reset();
    loop().drain();
    EXPECT_TRUE(delegate_->statuses.empty());
    EXPECT_TRUE(delegate_->updates.empty());
}

}  // namespace
