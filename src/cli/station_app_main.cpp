// The station app's entry function: hands control to the app runner (the platform's
// application loop) with the app's delegate.
#include "app/AppDelegate.hpp"
#include "cli/runner/AppRunner.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"

int main(int argc, char** argv) {
    // The engine facades the app makes carry the engine's own map.
    engine::installKZJSDKMapView();
    return runner::runnerMain(argc, argv, [] { return app::makeAppDelegate(); });
}
