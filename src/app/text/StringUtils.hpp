#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Text and HTML helpers for article bodies, bylines and bridge messages.
namespace app::string {

/// Percent-escaped UTF-8 where the reserved characters "!*'();:@&=+$,/?%#[]" are escaped as
/// well as everything that may not stand in a URL.
std::string encodedString(std::string_view text);

/// The 245 hexadecimal character references article bodies are decoded with: "&#x" + the
/// upper-case code point without leading zeros + ";" and what it becomes.
const std::vector<std::pair<std::string, std::string>>& htmlHexTable();
/// Every reference of the table replaced, letters of the reference in either case; other
/// references (decimal, named, with leading zeros) stay as they are.
std::string stringByDecodingHTMLHex(std::string_view text);
/// Character references decoded to UTF-8 in one pass, as the HTML standard reads them in
/// text: every name of the standard with its ";" ("&amp;", "&ntilde;", "&euro;" ...) and its
/// 106 legacy names without it too, the longest that fits ("&copy 2024" is "© 2024",
/// "&notit;" is "¬it;"); decimal and hexadecimal references with or without their ";"
/// ("&#233 " is "é "), 0x80 to 0x9F read as windows-1252 ("Don&#146;t" is "Don’t"), and 0,
/// surrogates and numbers beyond U+10FFFF as U+FFFD. Anything else stays as it is. The
/// titles of articles and ads are decoded with it wherever they are shown.
std::string stringByDecodingHTMLEntities(std::string_view text);

std::string replaceString(std::string_view text, std::string_view target, std::string_view replacement);
/// "<BR>"/"<P>" and then "<br>"/"<p>" become line feeds, their closing tags vanish, and the
/// result is trimmed of white space and line ends.
std::string replaceHTMLLineBreaks(std::string_view text);
/// Every "<!-- ... -->" becomes one space.
std::string removeHTMLComments(std::string_view text);
/// Every tag becomes one space; "&nbsp;" is deleted and "&amp;" becomes "&".
std::string removeHTML(std::string_view text);
/// Plain text of an HTML body: comments, then tags removed.
std::string removeHTMLFromString(std::string_view text);
/// Every `style="` becomes one space, so the browser no longer sees a style attribute.
std::string removeInlineStyles(std::string_view text);

/// A text of the app's table; a key the table lacks gives nothing rather than the key.
std::string localizedOrEmpty(const std::string& textKey);

}  // namespace app::string
