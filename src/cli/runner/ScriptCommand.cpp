/*
 * Turns the text of a runner script into typed commands: one function takes a line off the stream,
 * another cuts a line into words, and the first word then picks the branch that checks the rest.
 * The caller reads a line and hands it to the parser, which keeps no state from one line to the
 * next. Bad syntax comes back as a value with its reason, so the caller decides whether the run
 * goes on. Quotes are gone once the words are cut, so the later steps see only the words' contents
 * and their count.
 */
#include "cli/runner/ScriptCommand.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>

namespace runner {

namespace {

// The whole word must be a finite number: "12px" leaves the pointer short of the end, "1e999" sets
// the error code, and "inf" and "nan", which from_chars accepts, fail the isfinite test. An empty
// word or a leading plus sign is refused too.
std::optional<double> parseNumber(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes whole numbers only: "2.0" stops at the point and is refused, as is a value too large for
// an int.
std::optional<int> parseInteger(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Joins the half-open range [from, to); an empty range gives an empty string. One space goes
// between two words whatever blanks stood there in the line, so a text keeps its own runs of
// blanks only inside quotes.
std::string join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

// The words from `from` on are a text, but for a last word that is a number of seconds to wait
// (the default wait without one). With `textRequired`, a lone word is the text even when it is
// a number. False for negative seconds.
bool takeTextAndSeconds(const std::vector<std::string>& words, std::size_t from, bool textRequired,
                        ScriptCommand& command) {
    command.seconds = kDefaultWaitForSeconds;
    std::size_t textEnd = words.size();
    // The size test decides whether the last word may be the time: "wait-for 5" looks for the text
    // "5", "wait-for 5 10" looks for it for 10 seconds, and in "drawn 5" the 5 stays the label.
    // Unquoted, "wait-for Page 2" means "Page" for 2 seconds; quoted, "Page 2" is one word and no
    // number.
    if (words.size() > from + (textRequired ? 1 : 0)) {
        if (auto seconds = parseNumber(words.back())) {
            if (*seconds < 0) return false;
            command.seconds = *seconds;
            textEnd = words.size() - 1;
        }
    }
    command.text = join(words, from, textEnd);
    return true;
}

// The usage starts after the command's name, so a second form within it has to spell the name out
// again.
ScriptError error(const std::string& name, const std::string& usage) {
    return {"usage: " + name + " " + usage};
}

// long-press X Y [drag DX DY] | long-press "TEXT" [drag DX DY]: "drag" after the target
// starts the finger's move, so a text cannot hold the word "drag" itself.
ParsedLine parseLongPress(const std::vector<std::string>& words) {
    const auto usage = error(words[0], "X Y [drag DX DY] | long-press \"TEXT\" [drag DX DY]");
    ScriptCommand command;
    std::size_t targetEnd = words.size();
    const auto drag = std::find(words.begin() + 1, words.end(), "drag");
    if (drag != words.end()) {
        targetEnd = static_cast<std::size_t>(drag - words.begin());
        // The size test comes before the indexing and asks for exactly two words after "drag": in
        // "long-press 10 20 drag 0 50" targetEnd is 3 and there are 6 words. With more or fewer,
        // nothing is read and the usage is returned.
        const auto dx = targetEnd + 3 == words.size() ? parseNumber(words[targetEnd + 1]) : std::nullopt;
        const auto dy = targetEnd + 3 == words.size() ? parseNumber(words[targetEnd + 2]) : std::nullopt;
        if (!dx || !dy) return usage;
        command.dragX = *dx;
        command.dragY = *dy;
    }
    // No target was given: the command stands alone, or "drag" follows it directly.
    if (targetEnd <= 1) return usage;
    // Two target words are a point only if both are numbers; "long-press Row 2" falls through to
    // the text "Row 2".
    if (targetEnd == 3) {
        const auto x = parseNumber(words[1]);
        const auto y = parseNumber(words[2]);
        if (x && y) {
            command.kind = ScriptCommand::Kind::LongPressPoint;
            command.x = *x;
            command.y = *y;
            return command;
        }
    }
    command.kind = ScriptCommand::Kind::LongPressText;
    command.text = join(words, 1, targetEnd);
    return command;
}

// Needs at least one word, which parseScriptLine makes sure of. A fresh command has the kind Quit,
// so a branch that returned it without setting the kind would end the script. `count` leaves out
// the name; test it before indexing the arguments.
ParsedLine parseWords(const std::vector<std::string>& words) {
    using Kind = ScriptCommand::Kind;
    const auto& name = words[0];
    const auto count = words.size() - 1;
    ScriptCommand command;

    if (name == "wait") {
        auto seconds = count == 1 ? parseNumber(words[1]) : std::nullopt;
        if (!seconds || *seconds < 0) return error(name, "SECONDS");
        command.kind = Kind::Wait;
        command.seconds = *seconds;
        return command;
    }
    if (name == "wait-for" || name == "wait-gone") {
        if (count == 0 || !takeTextAndSeconds(words, 1, true, command)) return error(name, "TEXT [SECONDS]");
        command.kind = name == "wait-for" ? Kind::WaitFor : Kind::WaitGone;
        return command;
    }
    if (name == "controls") {
        command.kind = Kind::Controls;
        command.text = join(words, 1, words.size());
        return command;
    }
    if (name == "check") {
        // The default also stands in when there are two or more arguments, so the count test below
        // is what refuses those.
        auto seconds = count == 1 ? parseNumber(words[1]) : std::optional<double>(kDefaultCheckSeconds);
        if (count > 1 || !seconds || *seconds < 0) return error(name, "[SECONDS]");
        command.kind = Kind::Check;
        command.seconds = *seconds;
        return command;
    }
    if (name == "drawn") {
        // The flag counts only right after the label: "drawn home --map Paris 5" needs a map and
        // the text "Paris" within 5 seconds, while "drawn home Paris --map" looks for the text
        // "Paris --map".
        command.needsMap = count >= 2 && words[2] == "--map";
        const std::size_t textFrom = command.needsMap ? 3 : 2;
        if (count == 0 || !takeTextAndSeconds(words, textFrom, false, command))
            return error(name, "LABEL [--map] [TEXT] [SECONDS]");
        command.kind = Kind::Drawn;
        command.label = words[1];
        return command;
    }
    if (name == "tap") {
        // "tap 10 20" is a point; "tap Room 20" and the quoted "10 20", which is one word, are
        // texts.
        if (count == 2) {
            auto x = parseNumber(words[1]);
            auto y = parseNumber(words[2]);
            if (x && y) {
                command.kind = Kind::TapPoint;
                command.x = *x;
                command.y = *y;
                return command;
            }
        }
        if (count == 0) return error(name, "X Y | tap \"TEXT\"");
        command.kind = Kind::TapText;
        command.text = join(words, 1, words.size());
        return command;
    }
    if (name == "long-press") return parseLongPress(words);
    if (name == "swipe") {
        static const std::pair<const char*, ScriptCommand::Direction> directions[] = {
            {"left", ScriptCommand::Direction::Left},
            {"right", ScriptCommand::Direction::Right},
            {"up", ScriptCommand::Direction::Up},
            {"down", ScriptCommand::Direction::Down}};
        const auto usage = "left|right|up|down [X Y]";
        if (count != 1 && count != 3) return error(name, usage);
        bool known = false;
        for (const auto& [word, direction] : directions) {
            if (words[1] == word) {
                command.direction = direction;
                known = true;
            }
        }
        if (!known) return error(name, usage);
        if (count == 3) {
            auto x = parseNumber(words[2]);
            auto y = parseNumber(words[3]);
            if (!x || !y) return error(name, usage);
            command.x = *x;
            command.y = *y;
            // Tells a given point from none, which x and y cannot do, as 0 0 is a valid start.
            // Without it the runner swipes from the screen's centre.
            command.hasPoint = true;
        }
        command.kind = Kind::Swipe;
        return command;
    }
    if (name == "scroll") {
        // Either sign is allowed: the runner drags the finger up by this much, so a negative value
        // drags it down.
        auto dy = count == 1 ? parseNumber(words[1]) : std::nullopt;
        if (!dy) return error(name, "DY");
        command.kind = Kind::Scroll;
        command.dy = *dy;
        return command;
    }
    if (name == "menu") {
        auto type = count == 1 ? parseInteger(words[1]) : std::nullopt;
        if (!type || *type < 0) return error(name, "N");
        command.kind = Kind::Menu;
        command.menuType = *type;
        return command;
    }
    if (name == "key") {
        static const std::pair<const char*, ScriptCommand::Key> keys[] = {{"Return", ScriptCommand::Key::Return},
                                                                          {"Escape", ScriptCommand::Key::Escape},
                                                                          {"Backspace", ScriptCommand::Key::Backspace},
                                                                          {"Tab", ScriptCommand::Key::Tab}};
        for (const auto& [word, key] : keys) {
            if (count == 1 && words[1] == word) {
                command.kind = Kind::Key;
                command.key = key;
                return command;
            }
        }
        return error(name, "Return|Escape|Backspace|Tab");
    }
    if (name == "rotate") {
        // The word must be checked here, since the runner compares it with "landscape" alone and
        // takes any other text as portrait.
        if (count != 1 || (words[1] != "landscape" && words[1] != "portrait")) return error(name, "landscape|portrait");
        command.kind = Kind::Rotate;
        command.text = words[1];
        return command;
    }
    if (name == "interrupt") {
        // As with rotate, the runner tests for "begin" alone, and any other text would end the
        // interruption.
        if (count != 1 || (words[1] != "begin" && words[1] != "end")) return error(name, "begin|end");
        command.kind = Kind::Interrupt;
        command.text = words[1];
        return command;
    }
    if (name == "dump") {
        if (count > 1 || (count == 1 && words[1] != "--json")) return error(name, "[--json]");
        command.kind = Kind::Dump;
        // After the check above, a lone argument can only be "--json".
        command.json = count == 1;
        return command;
    }

    if (name == "promo") {
        const auto usage = "page KEY | promo push-preferences";
        if (count == 2 && words[1] == "page") {
            command.kind = Kind::PromoPage;
            command.text = words[2];
            return command;
        }
        if (count != 1 || words[1] != "push-preferences") return error(name, usage);
        command.kind = Kind::PromoPushPreferences;
        return command;
    }

    // Commands that take the rest of the line as one text.
    static const struct {
        const char* name;
        Kind kind;
        const char* usage;
        // When true, exactly one argument is taken, so a file name with blanks needs quotes; when
        // false, several words are joined into one text.
        bool single;
    } textCommands[] = {{"type", Kind::Type, "TEXT", false},    {"alert-button", Kind::AlertButton, "\"TITLE\"", false},
                        {"push", Kind::Push, "FILE", true},     {"restart", Kind::Restart, "CALL", true},
                        {"shot", Kind::Shot, "FILE.png", true}, {"memory", Kind::Memory, "LABEL", false}};
    for (const auto& entry : textCommands) {
        if (name != entry.name) continue;
        if (count == 0 || (entry.single && count != 1)) return error(name, entry.usage);
        command.kind = entry.kind;
        command.text = join(words, 1, words.size());
        return command;
    }

    static const std::pair<const char*, Kind> bareCommands[] = {
        {"quit", Kind::Quit}, {"background", Kind::Background}, {"foreground", Kind::Foreground}};
    for (const auto& [word, kind] : bareCommands) {
        if (name != word) continue;
        // Extra words are refused, not ignored: "quit now" is an error and does not quit.
        if (count != 0) return error(name, "(no arguments)");
        command.kind = kind;
        return command;
    }
    return ScriptError{"unknown command '" + name + "'"};
}

}  // namespace

// A blank line comes back as an empty string, which the caller must keep apart from the empty
// optional that marks the end.
platform::Result<std::optional<std::string>> readScriptLine(std::istream& in) {
    std::string line;
    for (;;) {
        // Reading byte by byte lets the limit apply before a byte is stored; std::getline would
        // first grow the string to the whole line.
        const auto c = in.get();
        if (c == std::istream::traits_type::eof()) break;
        if (c == '\n') return std::optional<std::string>(std::move(line));
        // Tested after the line end, so a line of exactly 65536 bytes still passes and one more
        // byte fails.
        if (line.size() == kMaxScriptLineBytes)
            return platform::Error{kScriptErrorDomain,
                                   kScriptLineTooLong,
                                   "the line is longer than " + std::to_string(kMaxScriptLineBytes) +
                                       " bytes, more than a script line may be",
                                   {}};
        line.push_back(static_cast<char>(c));
    }
    // A read that failed (a folder's) ends the stream as its end does, but with the bad bit.
    if (in.bad()) return platform::Error{kScriptErrorDomain, kScriptUnreadable, "the script cannot be read", {}};
    // Bytes left at the end are a last line without a line end, and are returned as a line; the
    // next call then reports the end.
    if (line.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(line));
}

std::optional<std::vector<std::string>> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank because readScriptLine strips only the newline, so
        // a CRLF line end leaves no stray character in the last word.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        // A quote opens a quoted word only at the word's start: ab"c keeps the quote as a plain
        // character, and "a"b gives the two words a and b.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the word: "a\b" keeps all three
                // characters.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += q;
                }
            }
            if (!closed) return std::nullopt;
        } else {
            // A comment sign ends an unquoted word even with no blank before it: "shot a#b" gives
            // the words "shot" and "a".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n' &&
                   line[i] != '#') {
                word += line[i++];
            }
        }
        // An empty pair of quotes is pushed too, so it counts as an argument with an empty text.
        words.push_back(std::move(word));
    }
    return words;
}

ParsedLine parseScriptLine(const std::string& line) {
    auto words = splitWords(line);
    if (!words) return ScriptError{"unclosed quote"};
    // Blank and comment-only lines stop here, which also keeps parseWords from reading a first
    // word that is not there.
    if (words->empty()) return std::monostate{};
    return parseWords(*words);
}

}  // namespace runner
