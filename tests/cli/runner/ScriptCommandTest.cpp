/*
 * Checks the runner's script language at two levels: parsing one line, and reading lines from a
 * stream. A parsed line ends as one of three variant alternatives: a command, nothing for blank
 * and comment lines, or an error with a reason, and each has its own test. Expected commands are
 * put together by small helpers that set only the fields a line should change. The last test
 * covers the reader, which has to tell a line, the script's end and a failed read apart.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/runner/ScriptCommand.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using runner::parseScriptLine;
using runner::ScriptCommand;
using runner::ScriptError;
using Kind = ScriptCommand::Kind;

// Starts from a default ScriptCommand, sets its kind and then applies the setters from left to
// right. Fields no setter touches keep their defaults, so a row also expects the parser to leave
// those alone.
ScriptCommand make(Kind kind, auto&&... setters) {
    ScriptCommand command;
    command.kind = kind;
    (setters(command), ...);
    return command;
}
// The lambda holds its own copy of the string, because the parameter is gone by the time make
// calls it.
auto text(std::string t) {
    return [t](ScriptCommand& c) { c.text = t; };
}
// Kept apart from text because drawn fills both: its first word or quoted phrase is the label, and
// the words after it are the text.
auto label(std::string l) {
    return [l](ScriptCommand& c) { c.label = l; };
}
// Also spells out the defaults the parser must fill in when a line gives no time: 30 seconds for
// wait-for and drawn, 10 for check.
auto secs(double s) {
    return [s](ScriptCommand& c) { c.seconds = s; };
}

TEST(ScriptCommandTest, LinesParseIntoCommands) {
    // hasPoint tells a swipe with a starting point from a plain "swipe left", whose x and y alone
    // could not show that none was given.
    const ScriptCommand swipeAt = make(Kind::Swipe, [](ScriptCommand& c) {
        c.direction = ScriptCommand::Direction::Up;
        c.x = 10;
        c.y = 300.5;
        c.hasPoint = true;
    });
    // Quotes decide several rows. A bare number at the end of wait-for is its time, but a quoted
    // "3" is the text to wait for. A # starts a comment outside quotes and is an ordinary
    // character inside them. Unquoted words are joined into one text, from which long-press first
    // takes a trailing "drag DX DY" and drawn a trailing number. The last row shows that a tab in
    // front and a carriage return at the end are dropped.
    const struct {
        std::string line;
        ScriptCommand expected;
    } cases[] = {
        {"wait 2.5", make(Kind::Wait, secs(2.5))},
        {"wait-for Top Stories", make(Kind::WaitFor, text("Top Stories"), secs(30))},
        {"wait-for \"Top Stories\" 3", make(Kind::WaitFor, text("Top Stories"), secs(3))},
        {"wait-for \"3\"", make(Kind::WaitFor, text("3"), secs(30))},
        {"wait-gone \"Top Stories\" 3", make(Kind::WaitGone, text("Top Stories"), secs(3))},
        {"tap 10 20", make(Kind::TapPoint, [](ScriptCommand& c) { c.x = 10, c.y = 20; })},
        {"tap \"Say \\\"hi\\\" \\\\ # not a comment\"", make(Kind::TapText, text("Say \"hi\" \\ # not a comment"))},
        {"tap Weather   # a comment", make(Kind::TapText, text("Weather"))},
        {"swipe left", make(Kind::Swipe, [](ScriptCommand& c) { c.direction = ScriptCommand::Direction::Left; })},
        {"swipe up 10 300.5", swipeAt},
        {"long-press 10 20", make(Kind::LongPressPoint, [](ScriptCommand& c) { c.x = 10, c.y = 20; })},
        {"long-press 10 20 drag 0 -81.5",
         make(Kind::LongPressPoint, [](ScriptCommand& c) { c.x = 10, c.y = 20, c.dragY = -81.5; })},
        {"long-press \"Fire crews\"", make(Kind::LongPressText, text("Fire crews"))},
        {"long-press Fire crews drag 5 81",
         make(Kind::LongPressText, text("Fire crews"), [](ScriptCommand& c) { c.dragX = 5, c.dragY = 81; })},
        {"scroll -120", make(Kind::Scroll, [](ScriptCommand& c) { c.dy = -120; })},
        {"type hello world", make(Kind::Type, text("hello world"))},
        {"alert-button \"Retry\"", make(Kind::AlertButton, text("Retry"))},
        {"menu 4", make(Kind::Menu, [](ScriptCommand& c) { c.menuType = 4; })},
        {"push payloads/weather.json", make(Kind::Push, text("payloads/weather.json"))},
        {"restart WXYZ", make(Kind::Restart, text("WXYZ"))},
        {"check", make(Kind::Check, secs(10))},
        {"check 2.5", make(Kind::Check, secs(2.5))},
        {"controls", make(Kind::Controls)},
        {"controls front page", make(Kind::Controls, text("front page"))},
        {"dump", make(Kind::Dump)},
        {"dump --json", make(Kind::Dump, [](ScriptCommand& c) { c.json = true; })},
        {"key Return", make(Kind::Key, [](ScriptCommand& c) { c.key = ScriptCommand::Key::Return; })},
        {"key Tab", make(Kind::Key, [](ScriptCommand& c) { c.key = ScriptCommand::Key::Tab; })},
        {"shot \"out dir/splash.png\"", make(Kind::Shot, text("out dir/splash.png"))},
        {"rotate landscape", make(Kind::Rotate, text("landscape"))},
        {"interrupt begin", make(Kind::Interrupt, text("begin"))},
        {"interrupt end", make(Kind::Interrupt, text("end"))},
        {"memory tour 2", make(Kind::Memory, text("tour 2"))},
        {"promo page spring-festival", make(Kind::PromoPage, text("spring-festival"))},
        {"promo push-preferences", make(Kind::PromoPushPreferences)},
        {"drawn radar", make(Kind::Drawn, label("radar"), secs(30))},
        {"drawn radar 60", make(Kind::Drawn, label("radar"), secs(60))},
        {"drawn traffic --map Traffic Flow", make(Kind::Drawn, label("traffic"), text("Traffic Flow"), secs(30),
                                                  [](ScriptCommand& c) { c.needsMap = true; })},
        {"drawn \"next article\" Forty raised beds 60",
         make(Kind::Drawn, label("next article"), text("Forty raised beds"), secs(60))},
        {"\tquit\r", make(Kind::Quit)},
    };
    for (const auto& c : cases) {
        auto parsed = parseScriptLine(c.line);
        // Has to stop the test on failure, as std::get throws when the variant holds another
        // alternative.
        ASSERT_TRUE(std::holds_alternative<ScriptCommand>(parsed)) << c.line;
        EXPECT_EQ(std::get<ScriptCommand>(parsed), c.expected) << c.line;
    }
}

// Such lines yield neither a command nor an error, so a caller can skip them. Spaces in front of
// the # make no difference.
TEST(ScriptCommandTest, BlankAndCommentLinesAreNothing) {
    for (const std::string line : {"", "   ", "# wait 3", "  # tap 1 2"}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(parseScriptLine(line))) << line;
    }
}

TEST(ScriptCommandTest, BadLinesGiveReasons) {
    // Command names are case-sensitive, so "Wait" is unknown. Surplus arguments are refused as
    // well as missing ones, and so are half-given pairs: "swipe left 10" has no y and "drag 0" has
    // no second distance. In "drawn about About -1" the negative number is refused as a time
    // instead of being taken into the text.
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {"fly 3", "unknown command 'fly'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "usage: wait SECONDS"},
        {"wait soon", "usage: wait SECONDS"},
        {"wait-for", "usage: wait-for TEXT [SECONDS]"},
        {"drawn", "usage: drawn LABEL [--map] [TEXT] [SECONDS]"},
        {"drawn about About -1", "usage: drawn LABEL [--map] [TEXT] [SECONDS]"},
        {"tap", "usage: tap"},
        {"swipe sideways", "usage: swipe"},
        {"swipe left 10", "usage: swipe"},
        {"scroll", "usage: scroll DY"},
        {"long-press", "usage: long-press"},
        {"long-press 10 20 drag 0", "usage: long-press"},
        {"long-press \"Row\" drag down 81", "usage: long-press"},
        {"menu two", "usage: menu N"},
        {"key Enter", "usage: key Return|Escape|Backspace|Tab"},
        {"menu -1", "usage: menu N"},
        {"push", "usage: push FILE"},
        {"restart A B", "usage: restart CALL"},
        {"dump --xml", "usage: dump [--json]"},
        {"memory", "usage: memory LABEL"},
        {"promo", "usage: promo page KEY | promo push-preferences"},
        {"promo page", "usage: promo"},
        {"promo page a b", "usage: promo"},
        {"promo preferences", "usage: promo"},
        {"quit now", "usage: quit"},
        {"rotate upside-down", "usage: rotate landscape|portrait"},
        {"interrupt", "usage: interrupt begin|end"},
        {"interrupt now", "usage: interrupt begin|end"},
        {"tap \"unclosed", "unclosed quote"},
        {"check soon", "usage: check [SECONDS]"},
        {"check 1 2", "usage: check [SECONDS]"},
    };
    for (const auto& c : cases) {
        auto parsed = parseScriptLine(c.line);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.line;
        // rfind from position 0 can match only at the very start, so a result of 0 means the
        // reason begins with the expected words. That lets rows such as "usage: tap" leave out the
        // rest of the usage text.
        EXPECT_EQ(std::get<ScriptError>(parsed).reason.rfind(c.reason, 0), 0u)
            << c.line << " -> " << std::get<ScriptError>(parsed).reason;
    }
}

// Lines are read up to a limit, so a script that never ends a line (a device) cannot fill
// memory, and a read that fails is an error, not the script's end.
TEST(ScriptCommandTest, ScriptLinesAreReadUpToTheirLimitAndAFailedReadIsAnError) {
    // Exactly as long as the limit allows, so it must still be read; one more byte is refused
    // further down.
    const std::string longest(runner::kMaxScriptLineBytes, 'x');
    std::istringstream script("tap \"A\"\n\n" + longest + "\nlast");
    std::vector<std::string> lines;
    // The result has two layers: the outer one is empty-handed when reading failed, the inner one
    // when the script has ended. The loop stops on either, and the text itself is behind both.
    for (auto line = runner::readScriptLine(script); line && *line; line = runner::readScriptLine(script))
        lines.push_back(**line);
    // The blank line comes back as an empty string and is not mistaken for the end, and "last" is
    // returned although no newline follows it.
    EXPECT_EQ(lines, (std::vector<std::string>{"tap \"A\"", "", longest, "last"}));

    std::istringstream tooLong(longest + "x\ntap \"A\"\n");
    const auto refused = runner::readScriptLine(tooLong);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, runner::kScriptLineTooLong);

    // Reading a folder as if it were a script makes the read itself fail. That must come back as
    // an error, since an empty inner value would pass for a script that simply ended.
    std::ifstream folder(testing_support::fixturePath());
    const auto unreadable = runner::readScriptLine(folder);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().code, runner::kScriptUnreadable);
}

}  // namespace
