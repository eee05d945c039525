#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class TouchDispatcher;

/// The status bar: style and visibility, as the app sets them. Drawn by the window.
class StatusBar {
public:
    static StatusBar& shared();
    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style) { style_ = style; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    /// 20 points at the top of the screen, or nothing when hidden.
    Rect frame() const;

private:
    StatusBarStyle style_ = StatusBarStyle::Default;
    bool hidden_ = false;
};

/// The top of a view tree: holds the root view controller and the presented chain, takes
/// synthesized touches and hands them out by hit-testing, and renders the whole screen.
class Window : public View {
public:
    explicit Window(Rect frame);
    ~Window() override;

    /// The key window (the last made key and visible), or none.
    static Window* keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    /// Installs the controller's view full-size and makes it appear when the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    /// The root controller followed through its presented chain to the last one.
    ViewController* topmostPresentedController() const;
    /// The screen turned: the window and the views of its root and presented controllers
    /// take the new size, the controllers hear of it, and the window lays out again. A
    /// controller covered by one it presents keeps its shape when it does not allow the new
    /// orientation (`keepsItsShape`).
    void transitionToSize(Size size);
    /// Orientation mask allowed by the topmost presented controller.
    unsigned supportedInterfaceOrientations() const;

    // Synthesized touches. Each call is one delivery; points are in window coordinates; `at`
    // is when the finger did it, in seconds on the main loop's clock (default: now).
    void touchesDown(const std::vector<Point>& points, std::optional<double> at = std::nullopt);
    void touchesMove(const std::vector<Point>& points, std::optional<double> at = std::nullopt);
    void touchesUp(std::optional<double> at = std::nullopt);
    void touchesCancel();
    /// Whether a finger of a synthesized touch sequence still touches (not while its lift is
    /// delivered).
    bool isFingerDown() const;

    // Helpers that drive screens like a finger would (tests and the app runner).
    void tapAt(Point point);
    /// The centre of `view`'s visible part in window coordinates, where a finger touches it;
    /// none when it is not on screen.
    std::optional<Point> touchPointOf(const View* view);
    /// Taps the centre of `view`'s visible part; false when it is not on screen.
    bool tapView(const View* view);
    /// Taps the first visible view showing `text`; false when there is none.
    bool tapText(const std::string& text);
    /// Moves one finger from `from` to `to` in `steps` moves over `duration` seconds of
    /// the main run loop's clock. The moves are stamped with the times they stand for, so a
    /// loop that runs late between them does not make the swipe slow.
    void swipe(Point from, Point to, double duration = 0.2, int steps = 8);
    /// Holds a finger at `point` for `duration` seconds of the main run loop's clock; then, with
    /// a `drag`, moves the held finger by it in 12 steps over 0.6 s before lifting it (a row
    /// lifted by a long press and dragged to another place).
    void longPressAt(Point point, double duration = 0.8, Point drag = {});
    /// Two fingers around `center`, their distance going from `startSpread` to `endSpread`.
    void pinch(Point center, double startSpread, double endSpread, double duration = 0.3, int steps = 8);

    /// The Tab key: hands the keyboard to the text input after the one holding it (in the
    /// tree's order, among inputs a user can see), or to the first; false when there is none.
    bool focusNextTextInput();

    /// The first view a user can see (depth first, front to back: shown, inside the window
    /// and not under an opaque view, `ScreenVisibility`) whose dump text is `text`.
    View* findViewWithText(const std::string& text);
    /// The same for a dump text that contains `text`.
    View* findViewContainingText(const std::string& text);
    /// All visible views of a class name (as dumps print it), front to back.
    std::vector<View*> findViewsOfClass(const std::string& className);

    /// The screen as it looks now, at the screen's scale.
    std::shared_ptr<Image> renderImage();
    bool writePng(const std::filesystem::path& path);
    /// The visible tree as text and as JSON (the view's own `dumpText` stays reachable).
    using View::dumpText;
    std::string dumpText();
    nlohmann::json dumpJson();

    void layoutSubviews() override;

private:
    friend class ViewController;
    /// Presented controllers' views are added above the root view in order.
    void showPresented(ViewController* controller);
    /// A controller under a presented one that does not allow the orientation of the window's
    /// shape stays as it was: what it lays out meanwhile (a screen it makes, a child it takes)
    /// gets a shape it allows, and the turn back finds it unchanged.
    bool keepsItsShape(const ViewController& controller) const;
    /// The window's bounds, upright when the controller does not allow the window's turned shape.
    Rect boundsAllowedBy(const ViewController& controller) const;

    std::shared_ptr<ViewController> root_;
    std::unique_ptr<TouchDispatcher> dispatcher_;
    bool visible_ = false;
};

}  // namespace platform::ui
