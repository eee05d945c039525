/*
 * Exercises the helpers that measure, place, colour and redraw interface elements. The tests build
 * small view trees, call a static helper and compare the resulting frames, texts or pixels with
 * values worked out by hand. Text tests measure with the same layout engine as the labels, so they
 * check properties such as "the next character would not fit" instead of fixed widths. Screen,
 * status bar and window are shared objects, which the tests set before they call helpers that read
 * them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJUtil;
using engine::KZJUtilUI;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

class UtilViewsTest : public testing_support::MainLoopTest {
protected:
    void TearDown() override {
        // The loop is emptied while the base fixture is still up; loop() must not be used after
        // the base TearDown.
        loop().reset();
        MainLoopTest::TearDown();
    }
    // Both sides of the width comparisons go through this one measurement, so they stay comparable
    // whatever font is installed.
    static double width(const std::string& text, const Font& font) {
        return platform::ui::measureText(text, font, 0, 1).width;
    }
};

bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length, and 0 marks a byte that cannot
        // start one. For ü, bytes C3 BC, C3 shifted right by 5 is 6, so the length is 2.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Has to come before the loop below, which would otherwise read past the end of a string
        // cut in mid-character.
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST_F(UtilViewsTest, ShortStringKeepsAsMuchAsFitsBeforeTheEllipsis) {
    const Font fonts[] = {Font("Oswald-Bold", 16), Font("OpenSans", 13)};
    // The second text has two-byte letters, so a cut made at a byte count could split one of them.
    const std::string texts[] = {"Severe Thunderstorm Warning for Cook County", "Zürich Ölmühle Straße"};
    for (const auto& font : fonts) {
        for (const auto& text : texts) {
            const double full = width(text, font);
            // A text exactly as wide as the room counts as fitting and comes back unchanged.
            EXPECT_EQ(KZJUtil::shortString(text, font, full), text) << font.name();

            for (double room : {full * 0.6, full * 0.3}) {
                const auto shortened = KZJUtil::shortString(text, font, room);
                // Fewer than three bytes would make the subtraction below wrap around, so the test
                // stops here instead.
                ASSERT_GE(shortened.size(), 3u);
                EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
                EXPECT_TRUE(isValidUtf8(shortened)) << shortened;
                const auto kept = shortened.substr(0, shortened.size() - 3);
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test.
                EXPECT_EQ(text.rfind(kept, 0), 0u) << shortened;
                // The room for the kept part is what remains after the ellipsis, and the kept part
                // must be strictly narrower than that.
                EXPECT_LT(width(kept, font), room - width("...", font)) << shortened;
                // One more character would not have fitted.
                auto longer = text.substr(0, kept.size() + 1);
                while (!isValidUtf8(longer)) longer = text.substr(0, longer.size() + 1);
                EXPECT_GE(width(longer, font), room - width("...", font)) << shortened;
            }
        }
    }
    EXPECT_EQ(KZJUtil::shortString("", Font("OpenSans", 13), 10), "");
    // When not even one letter fits, the ellipsis is returned alone, though it is wider than the
    // room.
    EXPECT_EQ(KZJUtil::shortString("Wide", Font("OpenSans", 13), 1), "...");
}

TEST_F(UtilViewsTest, PrefixSpacesCoverThePrefixLabel) {
    // The second pair sets a large prefix font against a small label font, so the number of spaces
    // cannot be taken from the prefix's character count.
    const std::pair<Font, Font> cases[] = {
        {Font("OpenSans-Bold", 14), Font("OpenSans", 14)},
        {Font("Oswald-Bold", 20), Font("OpenSans", 11)},
    };
    for (const auto& [prefixFont, labelFont] : cases) {
        platform::ui::Label prefix, label;
        prefix.setFont(prefixFont);
        prefix.setText("Wind gusts:");
        label.setFont(labelFont);
        // The prefix is sized to its own text, and the label's text is pushed clear of it with
        // leading spaces measured in the label's font.
        KZJUtilUI::setText("35 mph", label, prefix);

        EXPECT_EQ(prefix.frame().size, prefix.sizeThatFits({0, 0}));
        const auto& text = label.text();
        const auto spaces = text.find_first_not_of(' ');
        // A label holding nothing but spaces would make the substr below throw.
        ASSERT_NE(spaces, std::string::npos);
        EXPECT_EQ(text.substr(spaces), "35 mph");
        const double prefixWidth = width(prefix.text(), prefixFont);
        // The number of spaces is the smallest that covers the prefix: this many reach its width,
        // one fewer does not.
        EXPECT_GE(width(std::string(spaces, ' '), labelFont), prefixWidth);
        EXPECT_LT(width(std::string(spaces - 1, ' '), labelFont), prefixWidth);
    }
}

TEST_F(UtilViewsTest, PlacesSubviewsByPositionType) {
    // The container is 100 by 50 and the child 10 by 10, so centring gives (100 - 10) / 2 = 45 and
    // (50 - 10) / 2 = 20, and right alignment gives 90. The offset (5, 2) is then added. The
    // child's own origin of (7, 7) has no effect.
    const struct {
        int type;
        Point expected;
    } cases[] = {
        {1, {45 + 5, 20 + 2}},  // centred both ways
        {2, {5, 20 + 2}},       // at the offset's x, centred vertically
        {3, {90 + 5, 20 + 2}},  // right-aligned
        {4, {5, 2}},            // at the offset
    };
    for (const auto& c : cases) {
        platform::ui::View container(Rect{0, 0, 100, 50});
        auto child = std::make_shared<platform::ui::View>(Rect{7, 7, 10, 10});
        EXPECT_TRUE(KZJUtilUI::addViewToView(container, child, c.type, {5, 2}));
        EXPECT_EQ(child->frame(), (Rect{c.expected, {10, 10}})) << c.type;
        EXPECT_EQ(child->superview(), &container);
    }
    platform::ui::View container(Rect{0, 0, 100, 50});
    platform::LogCapture log;
    // An unknown position type is refused before the child is attached, and a line is logged.
    EXPECT_FALSE(KZJUtilUI::addViewToView(container, std::make_shared<platform::ui::View>(), 7, {}));
    EXPECT_TRUE(container.subviews().empty());
    EXPECT_TRUE(log.contains("implement me!"));

    // The rectangle's origin serves as the offset and its size as the label's size: x is 100 - 30
    // - 4 = 66, y is (50 - 14) / 2 + 1 = 19.
    auto label = KZJUtilUI::addLabelToView(container, "12°", 3, Rect{-4, 1, 30, 14});
    EXPECT_EQ(label->frame(), (Rect{66, 19, 30, 14}));
    EXPECT_EQ(label->text(), "12°");

    auto view = std::make_shared<platform::ui::View>(Rect{1, 2, 3, 4});
    // The adjust calls add to what is there, 3 + 10 = 13 wide and 1 - 1 = 0 across, while the set
    // calls further down replace it.
    KZJUtilUI::adjustSizeForView(*view, {10, 20});
    KZJUtilUI::adjustPositionForView(*view, {-1, 3});
    EXPECT_EQ(view->frame(), (Rect{0, 5, 13, 24}));
    KZJUtilUI::setOriginForView(*view, {7, 8});
    KZJUtilUI::setSizeForView(*view, {1, 1});
    EXPECT_EQ(view->frame(), (Rect{7, 8, 1, 1}));
}

TEST_F(UtilViewsTest, PopupBadgeIsMadeOnceAndShowsTheCount) {
    platform::ui::View host(Rect{0, 0, 200, 100});
    auto other = std::make_shared<platform::ui::View>(Rect{0, 0, 200, 100});
    host.addSubview(other);
    // The first call creates the badge and attaches it in front of the existing subview. Later
    // calls on the same host find it again and return the same pointer, so badge and label stay
    // valid through the loop below.
    auto* badge = KZJUtilUI::setupPopupBadge(host, 150, 4, "OpenSans-Bold", 11, Color::white(),
                                             "Currents_DividerLine.png", {}, 3);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->tag(), 2222);
    EXPECT_EQ(host.subviews().back().get(), badge);  // in front
    EXPECT_EQ(badge->frame().origin, (Point{150, 4}));
    auto* label = dynamic_cast<platform::ui::Label*>(badge->subviews().front().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font(), Font("OpenSans-Bold", 11));
    EXPECT_EQ(label->frame().size, (Size{11, 11}));

    // Counts from 10 up are shown as an exclamation mark. A null text stands for a count of 0, at
    // which the badge is hidden but stays attached.
    const std::pair<int, const char*> counts[] = {{3, "3"}, {9, "9"}, {10, "!"}, {42, "!"}, {0, nullptr}};
    for (const auto& [count, text] : counts) {
        EXPECT_EQ(KZJUtilUI::setupPopupBadge(host, 0, 0, "OpenSans", 11, Color::white(), "x.png", {}, count), badge);
        EXPECT_EQ(badge->isHidden(), text == nullptr) << count;
        if (text) {
            EXPECT_EQ(label->text(), text) << count;
        }
    }
    // The earlier subview and one badge, after six setup calls.
    EXPECT_EQ(host.subviews().size(), 2u);
    EXPECT_EQ(KZJUtilUI::getCountBadgeInView(host, 2222), badge);
}

TEST_F(UtilViewsTest, ColourArithmetic) {
    EXPECT_DOUBLE_EQ(KZJUtilUI::brightnessOfColor(Color::white()), 1.0);
    // Brightness is a weighted sum in which red counts 0.299; white reaching 1.0 shows that the
    // three weights add up to one.
    EXPECT_DOUBLE_EQ(KZJUtilUI::brightnessOfColor(Color::red()), 0.299);
    EXPECT_DOUBLE_EQ(KZJUtilUI::brightnessOfColor(Color::black()), 0.0);

    // Components run from 0 to 255 and may be numbers or numeric text, so "51" becomes 0.2. A
    // missing component counts as 0, and a value that is not a dictionary gives opaque black.
    const auto c = KZJUtilUI::colorFromDictionary({{"red", 255}, {"green", "51"}, {"blue", 0}});
    EXPECT_EQ(c, (Color{1, 0.2, 0, 1}));
    EXPECT_EQ(KZJUtilUI::colorFromDictionary({{"red", 255}}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(KZJUtilUI::colorFromDictionary("not a dictionary"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(KZJUtilUI::getRGBComponents(Color::rgb255(51, 102, 204, 0.5)), (std::array<double, 3>{0.2, 0.4, 0.8}));

    platform::ui::View view;
    KZJUtilUI::setRGBAValuesForView(view, 255, 0, 51, 255);
    EXPECT_EQ(view.backgroundColor(), (Color{1, 0, 0.2, 1}));

    platform::LogCapture log;
    KZJUtilUI::logRGBAValuesForColor(Color::rgb255(46, 46, 180, 0.5), "storm");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("storm: ", 0), 0u);
    // Half opacity is 127.5 on the 255 scale and is logged rounded up, as 128.
    EXPECT_NE(log.lines()[0].find("(46, 46, 180, 128)"), std::string::npos) << log.lines()[0];
}

TEST_F(UtilViewsTest, ImagesFromRawSamplesAndRedrawn) {
    // Two pixels: opaque red, half-transparent green (premultiplied: 0, 128, 0, 128).
    const std::string samples("\xff\x00\x00\xff\x00\x80\x00\x80", 8);
    auto image = KZJUtilUI::imageFromRawData(samples, {2, 1});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), Color::red());
    const auto green = image->pixel(1, 0);
    // Colour is divided by alpha on reading, so a stored green of 128 with alpha 128 comes back as
    // full green.
    EXPECT_NEAR(green.g, 1.0, 0.01);
    EXPECT_NEAR(green.a, 128 / 255.0, 0.01);

    // Two pixels need 2 x 1 x 4 = 8 bytes. Seven bytes, an empty width and a size that would call
    // for 4e18 bytes are all refused with a null image.
    EXPECT_FALSE(KZJUtilUI::imageFromRawData(samples.substr(0, 7), {2, 1}));  // a sample short
    EXPECT_FALSE(KZJUtilUI::imageFromRawData(samples, {0, 1}));
    EXPECT_FALSE(KZJUtilUI::imageFromRawData(samples, {1e9, 1e9}));

    auto redrawn = KZJUtilUI::imageWithSizeSize(image, {10, 5});
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(redrawn->size(), (Size{10, 5}));
    // Without a scale argument the main screen's scale is used; with 3, ten points become 30
    // pixels.
    EXPECT_EQ(redrawn->scale(), platform::ui::Screen::main().scale());
    EXPECT_EQ(KZJUtilUI::imageWithSizeSizeScale(image, {10, 5}, 3)->pixelWidth(), 30);
    EXPECT_FALSE(KZJUtilUI::imageWithSizeSize(nullptr, {10, 5}));
}

TEST_F(UtilViewsTest, ScreenRectsByOrientation) {
    // Width and height are swapped when the screen's shape disagrees with the orientation asked
    // for. A screen that is already wide stays as it is for orientation 3, and orientation 0
    // returns the bounds unchanged.
    const struct {
        Rect screen;
        int orientation;
        Rect expected;
    } cases[] = {
        {{0, 0, 320, 568}, 1, {0, 0, 320, 568}},   {{0, 0, 320, 568}, 2, {0, 0, 320, 568}},
        {{0, 0, 320, 568}, 3, {0, 0, 568, 320}},   {{0, 0, 320, 568}, 4, {0, 0, 568, 320}},
        {{0, 0, 320, 568}, 0, {0, 0, 320, 568}},   {{0, 0, 1024, 768}, 3, {0, 0, 1024, 768}},
        {{0, 0, 1024, 768}, 0, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        platform::ui::Screen::main().setBounds(c.screen);
        EXPECT_EQ(KZJUtilUI::getScreenRectByOrientation(c.orientation), c.expected)
            << toString(c.screen) << " " << c.orientation;
    }
    platform::ui::Screen::main().setBounds({0, 0, 1024, 768});
    // The orientation follows from the shape of the screen bounds: wider than high reads as 3.
    EXPECT_EQ(KZJUtilUI::deviceOrientation(), 3);
    EXPECT_FALSE(KZJUtilUI::deviceOrientationIsPortrait());
    platform::ui::Screen::main().setBounds({0, 0, 375, 667});
    EXPECT_TRUE(KZJUtilUI::deviceOrientationIsPortrait());

    // The origin's coordinates trade places while the far corner stays at (110, 70), so the width
    // becomes 110 - 20 = 90 and the height 70 - 10 = 60.
    EXPECT_EQ(KZJUtilUI::changeRectOrientation({10, 20, 100, 50}), (Rect{20, 10, 90, 60}));
    EXPECT_EQ(KZJUtilUI::portraitScreenSize({568, 320}), (Size{320, 568}));
    EXPECT_EQ(KZJUtilUI::portraitScreenSize({320, 568}), (Size{320, 568}));
    EXPECT_EQ(KZJUtilUI::statusBarHeight(), 20);
    platform::ui::StatusBar::shared().setHidden(true);
    EXPECT_EQ(KZJUtilUI::statusBarHeight(), 0);
}

TEST_F(UtilViewsTest, GeometryTextsDistanceAndLocationAlert) {
    // Values are rounded to two decimals, 44.126 to 44.13 and 0.006 to 0.01.
    EXPECT_EQ(KZJUtil::stringFromRect({1.5, -2, 320, 44.126}), "(1.50,-2.00) W:320.00 H:44.13");
    EXPECT_EQ(KZJUtil::stringFromPoint({0.006, 7}), "(0.01,7.00)");
    EXPECT_DOUBLE_EQ(KZJUtil::calculateDistanceBetweenPointFirst({1, 1}, {4, 5}), 5);

    // The window is made key before the alert is shown, so the alert has a visible window to
    // appear in.
    platform::ui::Window window(platform::ui::Screen::main().bounds());
    window.makeKeyAndVisible();
    auto alert = KZJUtil::showLocationAlert({});
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "Network Error");
    EXPECT_NE(alert->message().find("could not connect"), std::string::npos);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Retry");
    // Pressing the button also dismisses the alert, as the next check shows.
    EXPECT_TRUE(alert->pressButton("Retry"));
    EXPECT_FALSE(alert->isVisible());
}

}  // namespace
