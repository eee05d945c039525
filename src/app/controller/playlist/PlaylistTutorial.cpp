#include "app/controller/playlist/PlaylistTutorial.hpp"

#include "app/controller/base/BaseViewController.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"

namespace app {

PlaylistTutorial::PlaylistTutorial()
    : doneObserver_(notifications::observe(notifications::kTutorialDone, [this](const auto&) {
          if (tutorialViewController_) tutorialViewController_->dismissViewController(true);
      })) {}

void PlaylistTutorial::presentOnFirstUse(BaseViewController& screen) {
    auto& store = screen.store();
    if (store.preferences().userHasViewedPlaylistTutorial()) return;
    tutorialViewController_ = std::make_shared<TutorialViewController>(screen.context());
    tutorialViewController_->setShowPlaylist(true);
    // The stored entries decide: the stories of a new run are fetched by id only after the
    // tutorial is made, so the list shown may still be empty.
    tutorialViewController_->setPlaylistHasStories(!store.playlist().isEmpty());
    screen.presentViewController(tutorialViewController_, true);
    // Seen once it is shown: a user who closes the app on the first slide is not shown it again.
    store.preferences().setUserHasViewedPlaylistTutorial(true);
}

}  // namespace app
