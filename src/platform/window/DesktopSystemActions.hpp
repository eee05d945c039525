#pragma once

#include <string>

#include "platform/ui/SystemIntents.hpp"

namespace platform::window {

/// What a Linux desktop does for the app's system requests while its window is open: pages
/// and store pages open with `xdg-open`, mail with `xdg-email`, copied text goes to the
/// desktop clipboard through SDL (whose video subsystem the open window holds). The helper
/// programs are found on PATH and started without a shell, with the address as their only
/// argument and their standard output discarded (the runner's own output carries dumps);
/// their exit is awaited on a thread of its own, so the main loop never waits for a browser.
class DesktopSystemActions : public ui::DesktopActions {
public:
    bool openInBrowser(const std::string& url) override;
    bool composeMail(const std::string& mailtoURL) override;
    bool copyToClipboard(const std::string& text) override;

    /// Starts `program` (looked up on PATH) with `argument`; false, with a log line, when it
    /// cannot be started.
    static bool launch(const std::string& program, const std::string& argument);
};

}  // namespace platform::window
