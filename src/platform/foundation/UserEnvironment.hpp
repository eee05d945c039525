#pragma once

namespace platform {

/// The environment the user started the program with, as an `environ`-style array (null at
/// its end): what the programs the app starts for the user (the browser, the mail client) are
/// given. The web engine sets variables for itself in the process's own environment (its
/// folders, its private display, the toolkit's switches), which the engine reads from there;
/// a browser started with them would run on the private display, with the engine's settings
/// folder instead of the user's choice of browser. Taken the first time it is asked for: the
/// web engine asks before it changes anything, while the program loads. Any thread.
char* const* userEnvironment();

}  // namespace platform
