// The program icon in the resources, on the window and in the About box, and the Windows icon
// file that the resource compiler embeds.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QSet>

#include <map>

#include "WindowFixture.h"
#include "ui/AboutUnit.h"
#include "ui/ProgramIcon.h"

namespace tarnel::ui::test {
namespace {

const QString kIcon32 = ":/tarnel/icon32.png";

// Puts both sides of a comparison in one unpremultiplied layout, so that pixel values can be
// compared as plain numbers.
QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels equal where either is visible; what a see-through pixel holds does not matter.
void ExpectSamePicture(const QImage& actual, const QImage& expected) {
    // The loops below take their bounds from expected, so the sizes must agree first. A mismatch
    // leaves only this helper; the calling test runs on.
    ASSERT_EQ(actual.size(), expected.size());
    const QImage a = Argb(actual);
    const QImage e = Argb(expected);
    int differing = 0;
    for (int y = 0; y < e.height(); ++y) {
        for (int x = 0; x < e.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = e.pixel(x, y);
            // 0x00FFFFFF against 0x00000000 passes, as both are see-through; 0xFF000000 against
            // 0x00000000 counts, as one of them is drawn.
            if ((qAlpha(p) != 0 || qAlpha(q) != 0) && p != q) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(ProgramIconTest, TheSmallIconIsA32PixelSixteenColourPictureWithASeeThroughBackground) {
    const QImage icon(kIcon32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Holds whole ARGB values, so the see-through background uses up at least one of the sixteen.
    QSet<QRgb> colours;
    const QImage pixels = Argb(icon);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            colours << pixels.pixel(x, y);
        }
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_GE(colours.size(), 4) << "a picture, not a blank";
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(16, 16)), 255);
}

TEST(ProgramIconTest, TheLargerRenderingsHaveTheirSizes) {
    for (int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QString(":/tarnel/icon%1.png").arg(size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        // The same emblem: see-through in the corner, drawn in the middle.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

TEST(ProgramIconTest, TheIconOffersEverySizeAndThe32PixelPictureUnscaled) {
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    // Each size draws as the icon built straight from the pictures does, whichever is asked
    // for first.
    QIcon pictures;
    // The reference icon: Qt's own choice and scaling among the same five pictures.
    for (int size : {32, 48, 64, 128, 256}) {
        pictures.addFile(QString(":/tarnel/icon%1.png").arg(size), QSize(size, size));
    }
    // 40 has no picture of its own, so it compares how the two icons fill a gap between sizes.
    // Starting at 256 would show up a smaller size that depended on what was drawn before it.
    for (int size : {256, 32, 128, 48, 64, 40}) {
        SCOPED_TRACE(size);
        ExpectSamePicture(icon.pixmap(QSize(size, size)).toImage(),
                          pictures.pixmap(QSize(size, size)).toImage());
    }
    EXPECT_FALSE(icon.isNull());
}

using ProgramIconWindowTest = WindowTest;

TEST_F(ProgramIconWindowTest, TheMainWindowShowsTheProgramIcon) {
    TForm1& window = Start();
    ExpectSamePicture(window.windowIcon().pixmap(QSize(32, 32)).toImage(), QImage(kIcon32));
}

TEST(ProgramIconTest, TheAboutBoxShowsThe32PixelPicture) {
    // The stubs give a fixed version text and ignore any link the box is asked to open.
    TAboutBox box(nullptr, {[] { return std::string("1.2.3.4"); }, [](const QUrl&) {}});
    auto* label = box.findChild<QLabel*>("ProgramIcon");
    ASSERT_NE(label, nullptr);
    ExpectSamePicture(label->pixmap().toImage(), QImage(kIcon32));
}

TEST(ProgramIconTest, TheWindowsIconFileHoldsTheSmallPictureAndTheOtherSizes) {
    QImageReader reader(QStringLiteral(":/test/tarnel.ico"), "ico");  // src/app/tarnel.ico
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    std::map<int, QImage> images;
    // The reader already stands on the first image, so it is read before any jump; the loop ends
    // when there is no next one.
    do {
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height());
        // Keyed by width, so a second image of the same width would replace the first and not
        // raise the count.
        images[image.width()] = image;
    } while (reader.jumpToNextImage());
    // Four distinct widths, with each of the four below present, leave no room for another size.
    EXPECT_EQ(images.size(), 4u);
    for (int size : {16, 32, 48, 256}) {
        EXPECT_EQ(images.count(size), 1u) << size;
    }
    // For a missing width, operator[] gives a null image, which fails the size check in the
    // helper.
    ExpectSamePicture(images[32], QImage(kIcon32));
    ExpectSamePicture(images[256], QImage(":/tarnel/icon256.png"));
}

}  // namespace
}  // namespace tarnel::ui::test
