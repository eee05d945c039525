#include "app/controller/base/FeedRowSupport.hpp"

#include <cstdint>
#include <map>
#include <optional>

#include "app/model/Article.hpp"
#include "app/util/ImageLoader.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace app::feed {

using platform::ui::Image;

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<std::uint32_t> numericReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    bool hex = body[1] == 'x' || body[1] == 'X';
    auto digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    return value;
}

}  // namespace

std::shared_ptr<Image> missingImage() {
    if (auto named = Image::named("missing_image.png")) return named;
    // Rows scale the placeholder, so a broken install still gets a plain tile, not nothing.
    return Image::fromColor(platform::ui::Color::rgb255(204, 204, 204), {80, 60}, 2);
}

std::shared_ptr<Image> leadPlayIcon() {
    return Image::named("articleLeadVideoPlayIcon.png");
}

std::shared_ptr<Image> thumbPlayIcon() {
    return Image::named("articleThumbVideoPlayIcon.png");
}

std::string decodeHTMLEntities(std::string_view text) {
    static const std::map<std::string_view, std::uint32_t> named = {
        {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
        {"nbsp", 0xA0},    {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
        {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"hellip", 0x2026}, {"copy", 0xA9},    {"reg", 0xAE},
        {"trade", 0x2122}, {"eacute", 0xE9},  {"deg", 0xB0}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            auto end = text.find(';', i + 1);
            if (end != std::string_view::npos && end - i <= 12) {
                auto body = text.substr(i + 1, end - i - 1);
                std::optional<std::uint32_t> cp = numericReference(body);
                if (!cp)
                    if (auto it = named.find(body); it != named.end()) cp = it->second;
                if (cp) {
                    appendUtf8(out, *cp);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

platform::ui::AttributedString titleText(const std::string& text, double lineHeight,
                                         platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak) {
    platform::ui::ParagraphStyle style;
    style.minimumLineHeight = lineHeight;
    style.maximumLineHeight = lineHeight;
    style.alignment = alignment;
    style.lineBreakMode = lineBreak;
    platform::ui::TextAttributes attributes;
    attributes.paragraphStyle = style;
    return platform::ui::AttributedString(text, attributes);
}

std::shared_ptr<platform::ui::ImageView> playIconView(platform::ui::Rect frame,
                                                      std::shared_ptr<platform::ui::Image> icon) {
    using platform::ui::Color;
    auto view = std::make_shared<platform::ui::ImageView>(frame);
    view->setImage(std::move(icon));
    view->setContentMode(platform::ui::ContentMode::Center);
    view->setBackgroundColor(Color::clear());
    view->layer().setShadowColor(Color::black());
    view->layer().setShadowOffset({0, 0});
    view->layer().setShadowOpacity(1);
    view->layer().setShadowRadius(10);
    return view;
}

void showArticle(const Article& article, const std::shared_ptr<platform::ui::ImageView>& imageView,
                 platform::ui::Size placeholderSize, platform::ui::Label& titleLabel, double titleLineHeight,
                 platform::ui::TextAlignment alignment, platform::ui::LineBreakMode lineBreak) {
    if (article.hasImage())
        ImageLoader::shared().setImage(imageView, article.imageURL(), missingImage());
    else
        ImageLoader::shared().setImage(imageView, std::nullopt, missingImage()->scaledToCover(placeholderSize));
    titleLabel.setAttributedText(
        titleText(decodeHTMLEntities(article.articleTitle().value_or("")), titleLineHeight, alignment, lineBreak));
}

}  // namespace app::feed
