#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Result.hpp"

namespace runner {

/// One line of a runner script, parsed. Which fields matter depends on `kind`.
struct ScriptCommand {
    enum class Kind {
        Wait,                  // wait SECONDS
        WaitFor,               // wait-for TEXT [SECONDS]
        WaitGone,              // wait-gone TEXT [SECONDS]
        TapPoint,              // tap X Y
        TapText,               // tap "TEXT"
        LongPressPoint,        // long-press X Y [drag DX DY]
        LongPressText,         // long-press "TEXT" [drag DX DY]
        Swipe,                 // swipe left|right|up|down [X Y]
        Scroll,                // scroll DY
        Type,                  // type TEXT
        Key,                   // key Return|Escape|Backspace|Tab
        AlertButton,           // alert-button "TITLE"
        Menu,                  // menu N
        Push,                  // push FILE
        Restart,               // restart CALL
        Dump,                  // dump [--json]
        Shot,                  // shot FILE.png
        Background,            // background
        Foreground,            // foreground
        Rotate,                // rotate landscape|portrait
        Interrupt,             // interrupt begin|end
        Memory,                // memory LABEL
        Drawn,                 // drawn LABEL [--map] [TEXT] [SECONDS]
        Quit,                  // quit
        PromoPage,             // promo page KEY
        PromoPushPreferences,  // promo push-preferences
        Check,                 // check [SECONDS]
        Controls,              // controls [LABEL]
    };
    enum class Direction { Left, Right, Up, Down };
    enum class Key { Return, Escape, Backspace, Tab };

    Kind kind = Kind::Quit;
    // wait-for / drawn / tap text / long-press text / type / alert-button / push / restart / shot /
    // rotate / interrupt / memory / promo page
    std::string text;
    double seconds = 0;     // wait / wait-for / drawn / check
    std::string label;      // drawn
    bool needsMap = false;  // drawn --map
    double x = 0, y = 0;    // tap and long-press point; swipe start when `hasPoint`
    bool hasPoint = false;
    double dy = 0;                // scroll
    double dragX = 0, dragY = 0;  // long-press: how far the held finger then moves
    int menuType = 0;             // menu
    bool json = false;            // dump --json
    Direction direction = Direction::Left;
    Key key = Key::Return;

    bool operator==(const ScriptCommand&) const = default;
};

/// A line that is not a command: its reason, for standard error.
struct ScriptError {
    std::string reason;
};

/// Nothing (blank or comment line), a command, or an error.
using ParsedLine = std::variant<std::monostate, ScriptCommand, ScriptError>;

/// The default time `wait-for` keeps looking, in seconds: generous, since a wait ends as soon
/// as its text shows, and a sanitized app on a busy machine can take tens of seconds to get there.
inline constexpr double kDefaultWaitForSeconds = 30;

/// How long `check` lets a screen that fails the checks settle, in seconds: a screen sliding
/// in or a page still loading may fail them for a moment; one that still fails then stays so.
inline constexpr double kDefaultCheckSeconds = 10;

/// Longest script line, its line end not counted. A command with its text takes tens of
/// bytes, a long typed text a few hundred; a file whose lines run longer is no script (a
/// device, a binary file).
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{64} << 10;

inline constexpr const char* kScriptErrorDomain = "runner.script";
enum ScriptReadErrorCode : long {
    /// A line longer than `kMaxScriptLineBytes`.
    kScriptLineTooLong = 1,
    /// The script could not be read on (a folder named as the script, an I/O error).
    kScriptUnreadable = 2,
};

/// The next line of a script without its line end; nothing at the script's end. Reads no
/// further than `kMaxScriptLineBytes` into a line, so a script that never ends one (a
/// device) costs no more memory than that.
platform::Result<std::optional<std::string>> readScriptLine(std::istream& in);

/// Parses one script line. Words are separated by blanks; a word in double quotes may hold
/// blanks, `\"` and `\\`; `#` outside quotes starts a comment.
ParsedLine parseScriptLine(const std::string& line);

/// Splits a line into words by the rules above; none when a quote is not closed.
std::optional<std::vector<std::string>> splitWords(const std::string& line);

}  // namespace runner
