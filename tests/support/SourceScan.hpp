#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// A source file of the project: its path from the source root and its text.
struct SourceFile {
    std::string path;
    std::string text;
};

/// The .cpp and .hpp files under `src/<area>` (for example "app" or "engine").
std::vector<SourceFile> sourcesUnder(const std::string& area);

/// The string literals written in `code`, without their quotes.
std::vector<std::string> literalsIn(const std::string& code);

/// The names handed as first argument to any of the calls `functions` (function names
/// separated by "|", "Image::named|imageNamed"; a qualified name matches only written whole): the literals the argument
/// holds, or, for a plain variable, the literals of its last assignment before the call
/// ("auto key = wide ? "a" : "b";"). Arguments of any other form give nothing.
std::vector<std::string> namesPassedTo(const SourceFile& source, const std::string& functions);

}  // namespace testing_support
