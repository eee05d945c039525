#include "support/SourceScan.hpp"

#include <filesystem>

#include "support/MainLoopTest.hpp"

namespace fs = std::filesystem;

// Hand-written scanners rather than std::regex: the library's matcher backtracks through
// every position of every file, which took the sanitized scans of the app's and the engine's
// sources most of a minute each.
namespace testing_support {
namespace {

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipSpaces(const std::string& text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The end of the literal whose opening quote is at `open` (the closing quote's index), or npos
// when it is not closed. An escape takes the next character unless that ends a line.
std::size_t literalEnd(std::string_view code, std::size_t open) {
    for (std::size_t i = open + 1; i < code.size(); ++i) {
        if (code[i] == '"') return i;
        if (code[i] == '\\') {
            if (i + 1 >= code.size() || code[i + 1] == '\n' || code[i + 1] == '\r') return std::string::npos;
            ++i;
        }
    }
    return std::string::npos;
}

// The first argument of the call whose opening parenthesis is at `open`.
std::string firstArgument(const std::string& text, std::size_t open) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(')
            ++depth;
        else if ((c == ')' && --depth == 0) || (c == ',' && depth == 1))
            return text.substr(open + 1, i - open - 1);
    }
    return {};
}

// `argument` as one plain name with spaces around it, or empty.
std::string plainName(const std::string& argument) {
    const auto first = skipSpaces(argument, 0);
    auto last = first;
    while (last < argument.size() && isWordChar(argument[last])) ++last;
    if (last == first || (argument[first] >= '0' && argument[first] <= '9')) return {};
    if (skipSpaces(argument, last) != argument.size()) return {};
    return argument.substr(first, last - first);
}

// The value of the last `name = value;` starting before `callAt` (not a comparison).
std::string lastAssignment(const std::string& file, const std::string& name, std::size_t callAt) {
    std::string lastValue;
    std::size_t at = 0;
    while ((at = file.find(name, at)) != std::string::npos && at < callAt) {
        const auto next = at + 1;
        if (at > 0 && isWordChar(file[at - 1])) {
            at = next;
            continue;
        }
        auto equals = skipSpaces(file, at + name.size());
        if (equals >= file.size() || file[equals] != '=') {
            at = next;
            continue;
        }
        // The value starts at its first non-space character, or at the last space before a
        // character that cannot start it.
        auto start = skipSpaces(file, equals + 1);
        if (start < file.size() && (file[start] == ';' || file[start] == '=') && start > equals + 1) --start;
        if (start >= file.size() || file[start] == ';' || file[start] == '=') {
            at = next;
            continue;
        }
        const auto end = file.find(';', start);
        if (end == std::string::npos) break;
        lastValue = file.substr(start, end - start);
        at = end + 1;
    }
    return lastValue;
}

// The literals of the argument, or those of the last assignment to a plain variable
// before the call at `callAt`.
std::vector<std::string> namesOfArgument(const std::string& argument, const std::string& file, std::size_t callAt) {
    auto literals = literalsIn(argument);
    if (!literals.empty()) return literals;
    const auto name = plainName(argument);
    if (name.empty()) return {};
    return literalsIn(lastAssignment(file, name, callAt));
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = names.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(names.substr(start, bar - start));
    out.push_back(names.substr(start));
    return out;
}

}  // namespace

std::vector<SourceFile> sourcesUnder(const std::string& area) {
    std::vector<SourceFile> out;
    for (const auto& entry : fs::recursive_directory_iterator(sourcePath("src/" + area))) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        out.push_back({fs::relative(entry.path(), sourcePath()).string(), readFile(entry.path())});
    }
    return out;
}

std::vector<std::string> literalsIn(const std::string& code) {
    std::vector<std::string> out;
    for (std::size_t at = code.find('"'); at != std::string::npos;) {
        const auto end = literalEnd(code, at);
        if (end == std::string::npos) {
            at = code.find('"', at + 1);
            continue;
        }
        out.push_back(code.substr(at + 1, end - at - 1));
        at = code.find('"', end + 1);
    }
    return out;
}

std::vector<std::string> namesPassedTo(const SourceFile& source, const std::string& functions) {
    const auto& text = source.text;
    const auto names = splitNames(functions);
    std::vector<std::string> out;
    // Calls in the order they are written; the character before a call's name must not be
    // the last call's opening parenthesis.
    std::size_t from = 0;
    while (true) {
        std::size_t bestAt = std::string::npos, bestOpen = 0;
        for (const auto& name : names) {
            for (auto at = text.find(name, from); at != std::string::npos && at < bestAt;
                 at = text.find(name, at + 1)) {
                if (at > 0 && (isWordChar(text[at - 1]) || text[at - 1] == ':')) continue;
                if (at > 0 && at - 1 < from) continue;  // the character before belongs to the last match
                const auto open = skipSpaces(text, at + name.size());
                if (open >= text.size() || text[open] != '(') continue;
                bestAt = at;
                bestOpen = open;
                break;
            }
        }
        if (bestAt == std::string::npos) break;
        for (auto& name : namesOfArgument(firstArgument(text, bestOpen), text, bestOpen)) out.push_back(name);
        from = bestOpen + 1;
    }
    return out;
}

}  // namespace testing_support
