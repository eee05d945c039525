#include <gtest/gtest.h>

#include <cairo.h>

#include <jpeglib.h>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <fstream>

#include "UiTest.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextLayout.hpp"
#include "support/ResidentMemory.hpp"

using namespace platform::ui;

namespace {

class TextImageTest : public ui_test::UiTest {};

/// A real JPEG document made by libjpeg, one colour all over.
std::string encodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

TEST_F(TextImageTest, FontNamesResolveToShippedFaces) {
    struct Case {
        const char* name;
        Font::Face face;
    } cases[] = {
        {"Oswald-Bold", {"Oswald", 700, false}},
        {"Oswald-Regular", {"Oswald", 400, false}},
        {"Oswald-Light", {"Oswald", 300, false}},
        {"OpenSans", {"Open Sans", 400, false}},
        {"OpenSans-Bold", {"Open Sans", 700, false}},
        {"Arial-BoldMT", {"DejaVu Sans", 700, false}},
        {"HelveticaNeue-Light", {"DejaVu Sans", 200, false}},
        {"HelveticaNeue-Italic", {"DejaVu Sans", 400, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(Font::resolve(c.name), c.face) << c.name;
    // The shipped faces really differ: bold is wider than light at the same size.
    EXPECT_GT(measureText("HEADLINE", Font("Oswald-Bold", 20), 0).width,
              measureText("HEADLINE", Font("Oswald-Light", 20), 0).width);
}

TEST_F(TextImageTest, LabelsWrapTruncateAndShrink) {
    const std::string longTitle = "Storms roll across the county as crews restore power to thousands of homes tonight";
    Label label({0, 0, 200, 100});
    label.setFont(Font("Oswald-Regular", 18));
    label.setText(longTitle);

    label.setNumberOfLines(0);
    const Size free = label.sizeThatFits({200, 0});
    EXPECT_GT(free.height, 3 * label.font().lineHeight() - 1);
    EXPECT_LE(free.width, 200);
    EXPECT_FALSE(label.isTruncated());

    label.setNumberOfLines(2);
    EXPECT_EQ(label.lineCount(), 2);
    EXPECT_TRUE(label.isTruncated());
    EXPECT_LT(label.sizeThatFits({200, 0}).height, free.height);

    // A fixed line height sets the height of each line.
    ParagraphStyle paragraph;
    paragraph.minimumLineHeight = paragraph.maximumLineHeight = 21;
    TextAttributes attributes;
    attributes.paragraphStyle = paragraph;
    label.setAttributedText(AttributedString(longTitle, attributes));
    EXPECT_NEAR(label.sizeThatFits({200, 0}).height, 42, 1);

    Label single({0, 0, 100, 20});
    single.setFont(Font::systemFont(17));
    single.setText("A headline far wider than its label");
    EXPECT_DOUBLE_EQ(single.fittingFontScale(), 1);
    single.setAdjustsFontSizeToFitWidth(true);
    single.setMinimumScaleFactor(0.5);
    EXPECT_DOUBLE_EQ(single.fittingFontScale(), 0.5);
    single.setText("Short");
    EXPECT_DOUBLE_EQ(single.fittingFontScale(), 1);
}

TEST_F(TextImageTest, DecodesPngAndJpegIntoPremultipliedPixels) {
    auto translucent = Image::fromColor(Color::rgba(1, 0, 0, 0.5), {4, 3});
    auto png = Image::fromData(translucent->pngData()).valueOr(nullptr);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelWidth(), 4);
    EXPECT_EQ(png->pixelHeight(), 3);
    Color c = png->pixel(1, 1);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.a, 0.5, 0.01);

    auto jpeg = Image::fromData(encodeJpeg(16, 8, 0, 0, 255)).valueOr(nullptr);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->size(), (Size{16, 8}));
    Color j = jpeg->pixel(3, 3);
    EXPECT_NEAR(j.b, 1, 0.03);
    EXPECT_NEAR(j.r, 0, 0.03);
    EXPECT_EQ(j.a, 1);
}

TEST_F(TextImageTest, RefusesTruncatedMalformedAndOversizedDocuments) {
    const std::string png = Image::fromColor(Color::red(), {64, 64})->pngData();
    const std::string jpeg = encodeJpeg(64, 64, 10, 200, 30);
    std::string hugePng = png;
    // Width field of the header chunk: 0x00100000 pixels.
    hugePng[16] = 0;
    hugePng[17] = 0x10;
    hugePng[18] = 0;
    hugePng[19] = 0;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<html>not an image</html>"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg header only", jpeg.substr(0, 20)},
        {"huge png", hugePng},
    };
    for (const auto& c : cases) {
        auto image = Image::fromData(c.bytes, 1);
        ASSERT_FALSE(image) << c.what;
        EXPECT_EQ(image.error().domain, "platform.ui.Image") << c.what;
        EXPECT_FALSE(image.error().description.empty()) << c.what;
    }
}

/// A grey JPEG of any size, written a row at a time so even a huge one costs little memory.
std::string encodeGreyJpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width), 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

TEST_F(TextImageTest, PicturesForDisplayAreDecodedNoLargerThanShown) {
    // 16384 x 8192: half a gigabyte at full size, more than a full-size decode accepts.
    const std::string huge = encodeGreyJpeg(16384, 8192);
    EXPECT_FALSE(Image::fromData(huge)) << "full size stays refused";

    auto decoded = Image::fromDataForDisplay(huge, {640, 480});
    ASSERT_TRUE(decoded) << decoded.error().description;
    const auto& image = *decoded;
    // Just enough to cover 640 x 480 at the picture's own proportions.
    EXPECT_EQ(image->pixelWidth(), 960);
    EXPECT_EQ(image->pixelHeight(), 480);
    EXPECT_NEAR(image->size().width, 16384, 1);
    EXPECT_NEAR(image->size().height, 8192, 1);
    EXPECT_NEAR(image->pixel(480, 240).r, 128.0 / 255, 0.02);

    // No shown size: the screen bounds it.
    auto screenSized = Image::fromDataForDisplay(huge).valueOr(nullptr);
    ASSERT_TRUE(screenSized);
    const auto& screen = Screen::main();
    EXPECT_LE(screenSized->pixelHeight(), std::ceil(screen.bounds().height() * screen.scale()));

    // A picture smaller than shown is kept as it is.
    auto small = Image::fromDataForDisplay(encodeJpeg(64, 32, 10, 200, 30), {640, 480}).valueOr(nullptr);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 64);
    EXPECT_EQ(small->scale(), 1);

    // A PNG cannot be scaled while decoding: one over the budget is refused before decoding.
    const std::string bigPng = Image::fromColor(Color::red(), {4097, 4097})->pngData();
    auto refused = Image::fromDataForDisplay(bigPng, {10, 10});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, "image too large");
}

/// A progressive JPEG of any size in little memory: one DC scan in which every block's
/// difference is the one-bit code of zero, so a 16384 x 16384 picture is half a megabyte.
/// Each of `components` is sampled 1 x 1, or the first 2 x 2 and the others 1 x 1 when
/// `subsampled` (4:2:0, a camera's usual choice).
std::string craftProgressiveJpeg(int width, int height, int components, bool subsampled = false) {
    std::string out = "\xFF\xD8";
    auto segment = [&out](unsigned char marker, const std::string& body) {
        out += '\xFF';
        out += static_cast<char>(marker);
        const auto length = body.size() + 2;
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(length & 0xFF);
        out += body;
    };
    segment(0xDB, std::string(1, '\0') + std::string(64, '\1'));  // one flat quantization table
    std::string frame = {8,
                         static_cast<char>(height >> 8),
                         static_cast<char>(height & 0xFF),
                         static_cast<char>(width >> 8),
                         static_cast<char>(width & 0xFF),
                         static_cast<char>(components)};
    for (int c = 1; c <= components; ++c) frame += {static_cast<char>(c), subsampled && c == 1 ? '\x22' : '\x11', 0};
    segment(0xC2, frame);
    std::string table(1, '\0');  // DC table 0: one code of length 1, for difference category 0
    table += '\1';
    table += std::string(15, '\0');
    table += '\0';
    segment(0xC4, table);
    std::string scan(1, static_cast<char>(components));
    for (int c = 1; c <= components; ++c) scan += {static_cast<char>(c), 0};
    scan += {0, 0, 0};  // spectral selection 0..0, no successive approximation
    segment(0xDA, scan);
    const int mcuSide = subsampled ? 16 : 8;
    const int blocksPerMcu = subsampled ? 4 + components - 1 : components;
    const long long blocks =
        static_cast<long long>((width + mcuSide - 1) / mcuSide) * ((height + mcuSide - 1) / mcuSide) * blocksPerMcu;
    out += std::string(static_cast<std::size_t>((blocks + 7) / 8), '\0');
    out += "\xFF\xD9";
    return out;
}

TEST_F(TextImageTest, AProgressiveJpegsFullSizeCoefficientsCountAgainstTheBudget) {
    // A small picture of the same kind decodes: the crafted documents are sound JPEG.
    auto small = Image::fromDataForDisplay(craftProgressiveJpeg(64, 48, 3), {640, 480});
    ASSERT_TRUE(small) << small.error().description;
    EXPECT_EQ((*small)->pixelWidth(), 64);

    struct Case {
        int side, components;
    };
    for (const Case c : {Case{16384, 1}, Case{12000, 3}, Case{16384, 3}}) {
        const std::string document = craftProgressiveJpeg(c.side, c.side, c.components);
        ASSERT_LT(document.size(), 2u << 20);
        // libjpeg fills its coefficient buffer as it reads, so the peak is what counts.
        testing_support::ResidentPeak peak;
        auto image = Image::fromDataForDisplay(document, {640, 480});
        const long long grown = peak.growth();
        std::printf("progressive %dx%d, %d components: resident grew %lld MB\n", c.side, c.side, c.components,
                    grown >> 20);
        RecordProperty("resident_growth_mb_" + std::to_string(c.side) + "_" + std::to_string(c.components),
                       std::to_string(grown >> 20));
        ASSERT_FALSE(image) << c.side;
        EXPECT_EQ(image.error().description, "image too large") << c.side;
        EXPECT_LT(grown, 300LL << 20) << c.side;
    }
}

// A 6600 x 6600 progressive photo of a quarter megabyte, sampled 4:2:0, keeps 125 MB of
// coefficients while it decodes, however small it is shown: an article picture may not take
// more than the largest picture the display budget lets through. A progressive picture
// within the budget decodes, reduced to what is shown.
TEST_F(TextImageTest, AProgressivePhotoShownSmallIsBoundedByTheDisplayBudget) {
    const std::string photo = craftProgressiveJpeg(6600, 6600, 3, true);
    ASSERT_LT(photo.size(), 300u << 10);
    long long grown = 0;
    {
        testing_support::ResidentPeak peak;
        auto refused = Image::fromDataForDisplay(photo, {750, 422});
        grown = peak.growth();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().description, "image too large");
    }
    std::printf("progressive 6600x6600 4:2:0 shown at 750x422: resident grew %lld MB\n", grown >> 20);
    EXPECT_LT(grown, 32LL << 20);

    auto within = Image::fromDataForDisplay(craftProgressiveJpeg(4000, 3000, 3, true), {750, 422});
    ASSERT_TRUE(within) << within.error().description;
    EXPECT_EQ((*within)->pixelWidth(), 750);
}

TEST_F(TextImageTest, NamedImagesPreferTheDoubleScaleVariant) {
    auto dir = tempDir_ / "resources";
    std::filesystem::create_directories(dir / "images");
    Image::fromColor(Color::red(), {10, 10})->writePng(dir / "images" / "icon.png");
    Image::fromColor(Color::blue(), {20, 20})->writePng(dir / "images" / "icon@2x.png");
    platform::Bundle::main().setResourcePath(dir);
    auto atTwo = Image::named("icon");
    Image::clearNamedCache();
    Screen::main().setScale(1);
    auto atOne = Image::named("icon.png");
    auto escape = Image::named("../resources/images/icon");
    ASSERT_TRUE(atTwo);
    ASSERT_TRUE(atOne);
    EXPECT_EQ(atTwo->scale(), 2);
    EXPECT_EQ(atTwo->size(), (Size{10, 10}));
    EXPECT_EQ(atTwo->pixel(0, 0).b, 1);
    EXPECT_EQ(atOne->pixel(0, 0).r, 1);
    EXPECT_EQ(atTwo->name(), "icon");
    EXPECT_FALSE(escape);
}

TEST_F(TextImageTest, ImageOperations) {
    auto base = Image::draw({20, 10}, 2, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 10, 10);
        cairo_fill(cr);
    });
    auto crop = base->cropped({10, 0, 10, 10});
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->size(), (Size{10, 10}));
    EXPECT_EQ(crop->pixel(5, 5).a, 0);
    auto tinted = base->tinted(Color::green());
    EXPECT_EQ(tinted->pixel(2, 2).g, 1);
    EXPECT_EQ(tinted->pixel(30, 2).a, 0);
    auto scaled = base->scaledToSize({40, 20});
    EXPECT_EQ(scaled->pixelWidth(), 80);
    auto cover = base->scaledToCover({30, 30});
    EXPECT_EQ(cover->size(), (Size{60, 30}));
    // A stretchable image keeps its caps: a 2-point red edge stays 2 points wide.
    auto framed = Image::draw({10, 10}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 2, 2, 6, 6);
        cairo_fill(cr);
    });
    auto stretch = framed->stretchable({2, 2, 2, 2});
    auto drawn = Image::draw({50, 10}, 1, [&](cairo_t* cr) { stretch->drawInRect(cr, {0, 0, 50, 10}); });
    EXPECT_EQ(drawn->pixel(1, 5).g, 0);
    EXPECT_EQ(drawn->pixel(25, 5).g, 1);
    EXPECT_EQ(drawn->pixel(48, 5).g, 0);
}

}  // namespace
