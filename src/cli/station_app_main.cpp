// The station app's entry function: hands control to the app runner (the platform's
// application loop) with the app's delegate.
#include "app/AppDelegate.hpp"
#include "cli/runner/AppRunner.hpp"

int main(int argc, char** argv) {
    return runner::runnerMain(argc, argv, [] { return app::makeAppDelegate(); });
}
