// The pictures the build draws for the wizards, checked as the window uses them.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "tests/support/TestSupport.h"

namespace {

constexpr QRgb kColourKey = qRgb(0, 255, 0);

std::filesystem::path Picture(int number) {
    return orla::test::BinDir() / "resources" / (std::to_string(number) + ".png");
}

struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;  // 2: RGB without alpha, 6: RGB with alpha
};

// The header chunk of a PNG file, which comes first after the signature.
PngHeader ReadPngHeader(const std::filesystem::path& file) {
    const std::string bytes = orla::test::ReadFile(file);
    if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {};
    const auto number = [&bytes](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20), static_cast<unsigned char>(bytes[24]),
            static_cast<unsigned char>(bytes[25])};
}

TEST(ArtworkTest, SizesAndPixelFormats) {
    const struct {
        int number;
        int width;
        int height;
        int colourType;
    } cases[] = {
        {171, 640, 480, 2}, {172, 640, 480, 2}, {173, 640, 480, 2}, {174, 640, 480, 2},
        {184, 24, 24, 2},   {185, 24, 24, 2},   {141, 50, 50, 6},  // the icon sits on white and grey alike
    };
    for (const auto& c : cases) {
        const PngHeader header = ReadPngHeader(Picture(c.number));
        EXPECT_EQ(header.width, c.width) << c.number;
        EXPECT_EQ(header.height, c.height) << c.number;
        EXPECT_EQ(header.bitDepth, 8) << c.number;
        EXPECT_EQ(header.colourType, c.colourType) << c.number;
    }
}

// The window is see-through exactly where the artwork is key green: at its rounded corners, nowhere else.
// The page area, where the white pages are placed, is white; it moves to the left for right-to-left texts.
TEST(ArtworkTest, SeeThroughCornersAndThePageArea) {
    constexpr int kCorner = 18;
    const struct {
        int number;
        QRect page;
    } cases[] = {
        {171, QRect(150, 100, 468, 324)},
        {172, QRect(16, 100, 468, 324)},
        {173, QRect(150, 100, 468, 324)},
        {174, QRect(16, 100, 468, 324)},
    };
    for (const auto& c : cases) {
        const QImage image(QString::fromStdString(Picture(c.number).string()));
        ASSERT_EQ(image.size(), QSize(640, 480)) << c.number;
        for (const QPoint corner : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 479), QPoint(639, 479)})
            EXPECT_EQ(image.pixel(corner), kColourKey) << c.number;
        int keyOutsideCorners = 0;
        int notWhiteInPage = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool nearCorner =
                    (x < kCorner || x >= 640 - kCorner) && (y < kCorner || y >= 480 - kCorner);
                keyOutsideCorners += image.pixel(x, y) == kColourKey && !nearCorner;
                notWhiteInPage += c.page.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(keyOutsideCorners, 0) << c.number;
        EXPECT_EQ(notWhiteInPage, 0) << c.number;
    }
}

TEST(ArtworkTest, BrandAndPlainLookDifferent) {
    const auto load = [](int number) { return QImage(QString::fromStdString(Picture(number).string())); };
    EXPECT_NE(load(171), load(173));
    EXPECT_NE(load(172), load(174));
}

}  // namespace
