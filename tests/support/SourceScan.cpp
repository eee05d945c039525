#include "support/SourceScan.hpp"

#include <filesystem>
#include <regex>

#include "support/MainLoopTest.hpp"

namespace fs = std::filesystem;

namespace testing_support {
namespace {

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

// The literals of the argument, or those of the last assignment to a plain variable
// before the call at `callAt`.
std::vector<std::string> namesOfArgument(const std::string& argument, const std::string& file, std::size_t callAt) {
    auto literals = literalsIn(argument);
    if (!literals.empty()) return literals;
    static const std::regex plainName(R"(^\s*([A-Za-z_]\w*)\s*$)");
    std::smatch name;
    if (!std::regex_match(argument, name, plainName)) return {};
    const std::regex assignment("\\b" + name[1].str() + R"(\s*=\s*([^;=][^;]*);)");
    std::string lastValue;
    for (std::sregex_iterator it(file.begin(), file.end(), assignment), end; it != end; ++it) {
        if (static_cast<std::size_t>(it->position(0)) >= callAt) break;
        lastValue = (*it)[1];
    }
    return literalsIn(lastValue);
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
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> out;
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

std::vector<std::string> namesPassedTo(const SourceFile& source, const std::string& functions) {
    const std::regex call("(?:^|[^\\w:])(" + functions + R"()\s*\()");
    std::vector<std::string> out;
    for (std::sregex_iterator it(source.text.begin(), source.text.end(), call), end; it != end; ++it) {
        const auto open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        for (auto& name : namesOfArgument(firstArgument(source.text, open), source.text, open)) out.push_back(name);
    }
    return out;
}

}  // namespace testing_support
