#pragma once

#include <memory>

#include "app/controller/tutorial/TutorialViewController.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace app {

class BaseViewController;

/// The playlist's first-use tutorial: presented over the screen the first time it loads (once
/// per installation, whether or not the user finishes it) and dismissed when the user is done.
/// Main thread only.
class PlaylistTutorial {
public:
    PlaylistTutorial();
    // The done observer holds this object's address.
    PlaylistTutorial(const PlaylistTutorial&) = delete;
    PlaylistTutorial& operator=(const PlaylistTutorial&) = delete;

    /// Presents the tutorial's playlist slides over `screen` unless the user has seen them.
    void presentOnFirstUse(BaseViewController& screen);
    const std::shared_ptr<TutorialViewController>& tutorialViewController() const { return tutorialViewController_; }

private:
    std::shared_ptr<TutorialViewController> tutorialViewController_;
    /// Any tutorial's done button: only the one presented here is dismissed.
    platform::ObserverToken doneObserver_;
};

}  // namespace app
