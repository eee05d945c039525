#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Touch.hpp"

struct _cairo;

namespace platform::ui {

class GestureRecognizer;
class Image;
class ViewController;
class Window;
struct AnimationRecord;
class Animator;
class Renderer;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

/// Autoresizing flags: which margins and sizes of a view follow its superview's size.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

/// Where a view of `frame` with autoresizing `mask` goes when its superview's size changes
/// from `oldSize` to `newSize`, as the superview's autoresizing moves it.
Rect autoresizedFrame(Rect frame, unsigned mask, Size oldSize, Size newSize);

/// The rect an image of `imageSize` takes inside `bounds` under a content mode.
Rect contentRect(ContentMode mode, Size imageSize, Rect bounds);

/// A type's name without its namespaces ("Label", "NewsFeedViewController"), as the tree
/// dumps print classes.
std::string unqualifiedTypeName(const std::type_info& type);

/// A rectangle of the screen: geometry, appearance, subviews, drawing, layout, touches.
///
/// Geometry follows the platform: `frame` is in the superview's coordinates, `bounds` in
/// the view's own, `center` is the frame's centre and `transform` applies around it.
/// Views are owned by their superview (shared), and live on the main thread only.
class View : public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    /// The class name shown in tree dumps: the dynamic type without namespaces.
    virtual std::string className() const;

    // Geometry.
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(Rect bounds);
    Point center() const { return frame_.center(); }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t);

    // What is on screen now while animations run (the model values otherwise).
    Rect presentationFrame() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    Color presentationBackgroundColor() const;

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(size_t index1, size_t index2);
    bool isDescendantOf(const View* view) const;
    /// This view or the first descendant (depth first) with the tag.
    View* viewWithTag(long tag);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    Window* window() const;
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) {
        platform::checkMainThread("View::setHidden");
        hidden_ = hidden;
    }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    Color backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    /// The tint: this view's own, else the superview's, else the system blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool hasOwnTintColor() const { return tintColor_.has_value(); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    Layer& layer() { return *layer_; }
    const Layer& layer() const { return *layer_; }

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool v) { autoresizesSubviews_ = v; }
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    /// Lays out this view (when marked) and then its subtree.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Drawing.
    /// Custom drawing in bounds coordinates; the default draws nothing.
    virtual void drawRect(_cairo* cr, Rect rect);
    /// Every render draws the whole tree; this only records that the content changed.
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    /// The view and its subviews drawn into an image of its bounds (scale 0: the screen's).
    std::shared_ptr<Image> snapshot(double scale = 0);

    // Touches and hit-testing.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool v) { userInteractionEnabled_ = v; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool v) { multipleTouchEnabled_ = v; }
    /// The deepest visible, interactive descendant containing `point` (bounds coordinates).
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;
    virtual void touchesBegan(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesMoved(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesEnded(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesCancelled(const std::vector<Touch*>& touches, const Event& event);

    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(Rect rect, const View* view) const;
    Rect convertRectFrom(Rect rect, const View* view) const;

    // Gesture recognizers.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    /// Whether a drag that starts at `start` and moves by `movement` (both in window
    /// coordinates) is this view's own. A drag that begins on such a view is kept from the pans
    /// and swipes of the views around it: a map or a slider in a page that scrolls, or in a
    /// panel that opens a side menu, moves itself and nothing else. By default a view takes the
    /// drags its own enabled recognizers make gestures of.
    virtual bool takesDrag(Point start, Point movement);

    // Animation.
    /// Animates the frame, bounds, centre, alpha, transform and background colour changes
    /// made in `changes`: the model values take the new values at once (layout and
    /// hit-testing see them), while what is drawn moves from the old values to the new
    /// over `duration` after `delay` on the main run loop's clock. `completion` runs on
    /// the run loop when the animation ends (true) or was replaced or removed (false).
    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    /// Ends this view's animations at their final values; their completions get false.
    void removeAllAnimations();
    bool hasAnimations() const;

    // Tree dumps.
    /// The text a dump shows for this view ("text" of labels, buttons and text fields).
    virtual std::optional<std::string> dumpText() const;
    /// The resource name a dump shows for image views.
    virtual std::optional<std::string> dumpImageName() const;
    /// Whether the view still waits for what it is there to show (a map's tiles, a movie's
    /// first frame): the app runner's `drawn` waits until no view a user can see does.
    virtual bool awaitsContent() const { return false; }

    /// The controller whose root view this is, if any.
    ViewController* viewController() const { return controller_; }
    void setViewController(ViewController* controller) { controller_ = controller; }

    /// Maps a point from this view's bounds to its superview's coordinates (model values).
    Point pointToSuperview(Point p) const;
    Point pointFromSuperview(Point p) const;

private:
    friend struct AnimationRecord;
    friend class Animator;
    friend class Renderer;

    enum class Property { Frame, Alpha, Transform, BackgroundColor };
    Rect presentationFrameUntransformed() const;
    void recordChange(Property property);
    void resizeSubviews(Size oldSize);
    void moveToWindow(Window* oldWindow, Window* newWindow);

    Rect frame_;
    Point boundsOrigin_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<Color> tintColor_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    long tag_ = 0;
    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    ViewController* controller_ = nullptr;
    std::vector<std::shared_ptr<AnimationRecord>> animations_;
};

}  // namespace platform::ui
