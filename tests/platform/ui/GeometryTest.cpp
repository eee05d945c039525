/*
 * Compares colour parsing and view geometry with results worked out by hand: hex strings,
 * autoresizing, hit testing, point conversion, subview order and image placement. The view tests
 * build a small tree, change frames, bounds, transforms or order, and read the outcome back from
 * the views. Autoresizing results and the round trip through a scaled view may round, so they are
 * compared within 1e-9; the other geometry must match exactly.
 */
#include <gtest/gtest.h>

#include "UiTest.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

class GeometryTest : public ui_test::UiTest {};

// Six digits parse with or without the leading #, three digits are a short form, and the last pair
// of eight is alpha: 80 gives 128 / 255. A wrong length, a non-hex digit or empty text yields
// nullopt.
TEST_F(GeometryTest, HexColoursParseOrRefuse) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"96262a", Color::rgb255(0x96, 0x26, 0x2a)},
        {"#FFFFFF", Color::white()},
        {"#fff", Color::white()},
        {"00000080", Color::rgb255(0, 0, 0, 128 / 255.0)},
        {"12345", std::nullopt},
        {"zzzzzz", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = Color::fromHex(c.text);
        // ASSERT leaves the test on a mismatch, so below here a parsed value means the expected
        // optional holds one too and both can be dereferenced.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->hexString(), c.expected->hexString()) << c.text;
        }
    }
}

TEST_F(GeometryTest, AutoresizingDistributesTheSizeChange) {
    struct Case {
        unsigned mask;
        Rect expected;
    } cases[] = {
        {AutoresizingNone, {10, 20, 100, 50}},
        {AutoresizingFlexibleWidth, {10, 20, 200, 50}},
        {AutoresizingFlexibleLeftMargin, {110, 20, 100, 50}},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, {10, 20, 200, 150}},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin, {10, 60, 100, 50}},
        // Left margin 10 and width 100 share 100 points in proportion.
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleWidth,
         {10 + 100.0 * 10 / 110, 20, 100 + 100.0 * 100 / 110, 50}},
    };
    for (const auto& c : cases) {
        auto parent = std::make_shared<View>(Rect{0, 0, 200, 100});
        auto child = std::make_shared<View>(Rect{10, 20, 100, 50});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent grows by 100 each way, and the mask shares out that growth, so the child must
        // be attached with its mask set before this call. With flexible top and bottom margins, 20
        // and 30 take 40 and 60 of it, hence y = 20 + 40 = 60.
        parent->setFrame({0, 0, 300, 200});
        const Rect f = child->frame();
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-9) << c.mask;
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-9) << c.mask;
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-9) << c.mask;
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-9) << c.mask;
    }
}

TEST_F(GeometryTest, HitTestingFindsTheFrontmostInteractiveView) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto back = std::make_shared<View>(Rect{0, 0, 200, 200});
    auto front = std::make_shared<View>(Rect{50, 50, 100, 100});
    auto hidden = std::make_shared<View>(Rect{60, 60, 20, 20});
    auto passive = std::make_shared<View>(Rect{100, 100, 20, 20});
    auto outside = std::make_shared<View>(Rect{180, 180, 60, 60});  // pokes out of `back`
    auto scaled = std::make_shared<View>(Rect{250, 300, 40, 40});
    // Hidden views and views with interaction off are passed over, so (70, 70) and (105, 105) both
    // land on `front` behind them.
    hidden->setHidden(true);
    passive->setUserInteractionEnabled(false);
    // Scaling keeps the centre at (270, 320), so the 40-point side becomes 80 and the view also
    // spans 280 to 360 vertically.
    scaled->setTransform(AffineTransform::scale(2, 2));  // covers 230...310
    window->addSubview(back);
    back->addSubview(front);
    back->addSubview(outside);
    front->addSubview(hidden);
    front->addSubview(passive);
    window->addSubview(scaled);
    struct Case {
        Point point;
        View* expected;
    } cases[] = {
        {{10, 10}, back.get()},     {{70, 70}, front.get()},    {{105, 105}, front.get()}, {{190, 190}, outside.get()},
        {{230, 230}, window.get()}, {{235, 305}, scaled.get()}, {{500, 10}, nullptr},
    };
    // `outside` spans 180 to 240 but its parent ends at 200: (190, 190) hits it, while (230, 230)
    // goes to the window, because a parent that does not contain the point is not searched for
    // children.
    for (const auto& c : cases) {
        EXPECT_EQ(window->hitTest(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(GeometryTest, PointsConvertThroughBoundsAndTransforms) {
    auto root = std::make_shared<View>(Rect{0, 0, 400, 400});
    auto a = std::make_shared<View>(Rect{100, 50, 200, 200});
    auto b = std::make_shared<View>(Rect{10, 10, 50, 50});
    root->addSubview(a);
    a->addSubview(b);
    a->setBounds({0, 20, 200, 200});  // scrolled by 20
    // The origin of `b` is (10, 10) in `a`; taking off the bounds origin (0, 20) and adding the
    // frame origin (100, 50) gives (110, 40).
    EXPECT_EQ(b->convertPointTo({0, 0}, root.get()), (Point{110, 40}));
    EXPECT_EQ(root->convertPointTo({110, 40}, b.get()), (Point{0, 0}));
    a->setTransform(AffineTransform::scale(2, 2));
    Point p = b->convertPointTo({0, 0}, nullptr);
    Point back = b->convertPointFrom(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // The frame is the box around the transformed view: centre (200, 150) stays put and 200
    // doubles to 400, so the origin moves to (0, -50).
    EXPECT_EQ(a->frame(), (Rect{0, -50, 400, 400}));
}

TEST_F(GeometryTest, SubviewOrderAndTags) {
    auto root = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);
    b->setTag(7);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    // Subviews run from back to front. From c, a, b, this gives a, b, c, and sending `b` to the
    // back then gives b, a, c.
    root->bringSubviewToFront(c.get());
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
    EXPECT_EQ(root->viewWithTag(7), b.get());
    a->addSubview(b);  // moving keeps one parent
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(b->superview(), a.get());
    b->addSubview(root);  // a cycle is refused
    EXPECT_EQ(root->superview(), nullptr);
}

TEST_F(GeometryTest, ContentModesPlaceImages) {
    const Rect bounds{0, 0, 100, 50};
    const Size image{20, 20};
    // The candidate scales are 100 / 20 = 5 and 50 / 20 = 2.5. Fit takes the smaller, giving 50 by
    // 50 centred at x = 25; fill takes the larger, giving 100 by 100 that overhangs by 25 above
    // and below.
    EXPECT_EQ(contentRect(ContentMode::ScaleAspectFit, image, bounds), (Rect{25, 0, 50, 50}));
    EXPECT_EQ(contentRect(ContentMode::ScaleAspectFill, image, bounds), (Rect{0, -25, 100, 100}));
    EXPECT_EQ(contentRect(ContentMode::Center, image, bounds), (Rect{40, 15, 20, 20}));
    EXPECT_EQ(contentRect(ContentMode::BottomRight, image, bounds), (Rect{80, 30, 20, 20}));
    EXPECT_EQ(contentRect(ContentMode::ScaleToFill, image, bounds), bounds);
}

}  // namespace
