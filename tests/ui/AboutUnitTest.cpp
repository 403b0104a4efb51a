/*
 * Checks the About box from outside, through its named child widgets, its window and two injected
 * functions. The fixture's Seams supplies the version lookup and the link opener, which write to
 * lookups and opened, so a test can tell what the box asked for. Tests that build a new box for
 * each case share one fixture among the cases, so they reset the counter or list they check. Tests
 * that send input through the window or check its placement call Show beforehand, because there is
 * no native window to address until then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Gestures.h"
#include "controls/Contrast.h"
#include "platform/VersionInfo.h"
#include "ui/AboutUnit.h"

namespace tarnel::ui {
namespace {

// Records what the box asks of the outside world instead of reading a resource or starting a
// browser.
class AboutBoxTest : public ::testing::Test {
  protected:
    // A lookup that answers the given texts in turn, so that a second read would show.
    AboutBoxSeams Seams(std::vector<std::string> answers = {"1.2.3.4", "9.9.9.9"}) {
        return {[this, answers] { return answers.at(std::min(lookups++, answers.size() - 1)); },
                [this](const QUrl& url) { opened.push_back(url); }};
    }

    static QLabel* Label(const TAboutBox& box, const char* name) {
        // findChild searches the whole tree, so labels inside Panel1 are found from the box. A
        // miss fails the test but still returns null, which callers must check before use.
        auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }

    static void Show(TAboutBox& box) {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Reads of the version so far, and so the index of the next answer.
    std::size_t lookups = 0;
    std::vector<QUrl> opened;
};

using controls::ContrastRatio;
using controls::kReadableContrast;
using tarnel::test::Gesture;
using tarnel::test::Perform;

TEST_F(AboutBoxTest, VersionLabelShowsWhatTheLookupFound) {
    const std::string outcomes[] = {
        "0.1.0.0",
        "Unknown",
        "Unknown - I forgot to add version info to this build. Oops.",
    };
    for (const std::string& outcome : outcomes) {
        SCOPED_TRACE(outcome);
        lookups = 0;
        TAboutBox box(nullptr, Seams({outcome}));
        QLabel* version = Label(box, "Version");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text().toStdString(), outcome);
        // The box has not been shown yet, so the one read happens during construction.
        EXPECT_EQ(lookups, 1u);
        // The label grows with its text instead of cutting it at the designed width.
        EXPECT_GE(version->width(), version->sizeHint().width());
        EXPECT_EQ(version->pos(), QPoint(128, 40));
    }
}

TEST_F(AboutBoxTest, WithoutSeamsTheVersionIsTheProgramsOwn) {
    TAboutBox box;
    QLabel* version = Label(box, "Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), versioninfo::ProgramFileVersion());
}

TEST_F(AboutBoxTest, ShowingAgainKeepsTheVersionReadAtCreation) {
    TAboutBox box(nullptr, Seams());
    QLabel* version = Label(box, "Version");
    ASSERT_NE(version, nullptr);
    for (int shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        Show(box);
        EXPECT_EQ(version->text(), QStringLiteral("1.2.3.4"));
        box.accept();
        EXPECT_FALSE(box.isVisible());
    }
    EXPECT_EQ(lookups, 1u);
}

TEST_F(AboutBoxTest, FormIsAFixedSizeDialogWithTheDesignedControls) {
    TAboutBox box(nullptr, Seams());
    EXPECT_EQ(box.objectName(), QStringLiteral("AboutBox"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Tarnel"));
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.minimumSize(), QSize(298, 213));
    EXPECT_EQ(box.maximumSize(), QSize(298, 213));

    struct Control {
        const char* name;
        const char* parent;
        // Relative to the parent, so a label at 8, 80 in Panel1 lies at 16, 88 in the box. With
        // sizesToText set, only the position is compared.
        QRect geometry;
        bool sizesToText;  // labels keep their place but take the size of their text
    };
    const Control controls[] = {
        {"Panel1", "AboutBox", {8, 8, 281, 161}, false},
        {"ProgramIcon", "Panel1", {24, 19, 32, 32}, false},
        {"ProductName", "Panel1", {88, 16, 32, 13}, true},
        {"Label1", "Panel1", {88, 40, 35, 13}, true},
        {"Version", "Panel1", {128, 40, 51, 13}, true},
        {"Copyright", "Panel1", {8, 80, 166, 13}, true},
        {"Comments", "Panel1", {8, 104, 108, 13}, true},
        {"UrlLabel", "Panel1", {8, 124, 172, 13}, true},
        {"EmailLabel", "Panel1", {8, 140, 149, 13}, true},
        {"OKButton", "AboutBox", {111, 180, 75, 25}, false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = box.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        if (c.sizesToText) {
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            // Text width depends on the font, so the size is held against the hint rather than a
            // fixed number.
            EXPECT_EQ(widget->size(), widget->sizeHint());
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry);
        }
    }
}

TEST_F(AboutBoxTest, LabelsShowTheProgramAndTheConfiguredAddresses) {
    TAboutBox box(nullptr, Seams());
    Show(box);
    const std::pair<const char*, QString> captions[] = {
        {"ProductName", QStringLiteral("Tarnel")},
        {"Label1", QStringLiteral("Version")},
        {"UrlLabel", QString::fromUtf8(kHomepageUrl)},
        {"EmailLabel", QStringLiteral("email: ") + QString::fromUtf8(kContactEmail)},
    };
    for (const auto& [name, caption] : captions) {
        SCOPED_TRACE(name);
        QLabel* label = Label(box, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), caption);
    }
    for (const char* name : {"Copyright", "Comments"}) {
        SCOPED_TRACE(name);
        QLabel* label = Label(box, name);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text().isEmpty());
    }
    for (const char* name : {"UrlLabel", "EmailLabel"}) {
        SCOPED_TRACE(name);
        QLabel* link = Label(box, name);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
}

// The links are the designed blue where it reads on the box, and the desktop's own link colour
// on a desktop too dark for it.
TEST_F(AboutBoxTest, LinksAreBlueWhereBlueReadsElseTheDesktopsLinkColour) {
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    const struct {
        const char* what;
        QPalette palette;
        QColor link;
    } cases[] = {
        {"light", desktop, QColor(0, 0, 255)},
        {"dark", dark, QColor(120, 170, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the box is built, so that it starts out under this palette. On the dark one,
        // blue reaches only about 1.4 to 1 against the window by the WCAG formula, while the link
        // colour reaches about 5 to 1.
        QApplication::setPalette(c.palette);
        TAboutBox box(nullptr, Seams());
        for (const char* name : {"UrlLabel", "EmailLabel"}) {
            QLabel* link = Label(box, name);
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), c.link) << name;
            EXPECT_GE(ContrastRatio(link->palette().color(QPalette::WindowText),
                                    box.palette().color(QPalette::Window)),
                      kReadableContrast)
                << name;
        }
    }
    // The palette belongs to the whole application, so later tests would inherit the dark one
    // without this.
    QApplication::setPalette(desktop);
}

TEST_F(AboutBoxTest, AClickOnTheWebAddressOpensItOnce) {
    struct Case {
        const char* what;
        Gesture gesture;
        int opens;
    };
    const Case cases[] = {
        {"click", Gesture::Click, 1},
        // The second press of a double click is not a click.
        {"double click", Gesture::DoubleClick, 1},
        {"right click", Gesture::RightClick, 0},
        {"press, then release off the label", Gesture::PressInReleaseOutside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        TAboutBox box(nullptr, Seams());
        Show(box);
        QLabel* url = Label(box, "UrlLabel");
        ASSERT_NE(url, nullptr);
        // A press grabs the mouse, so the label also receives a release made outside it and has to
        // judge by the position.
        Perform(c.gesture, url);
        // Comparing with a list of c.opens copies checks count and address at once; 0 gives an
        // empty list, so nothing may have been opened.
        EXPECT_EQ(opened, std::vector<QUrl>(c.opens, QUrl(QString::fromUtf8(kHomepageUrl))));
    }
}

TEST_F(AboutBoxTest, OnlyADoubleClickOnTheEmailAddressStartsAMessage) {
    struct Case {
        const char* what;
        std::vector<Gesture> gestures;
        int opens;
    };
    const Case cases[] = {
        {"click", {Gesture::Click}, 0},
        {"two clicks too far apart", {Gesture::Click, Gesture::Click}, 0},
        {"double click", {Gesture::DoubleClick}, 1},
        {"right double click", {Gesture::RightDoubleClick}, 0},
    };
    const QUrl mailto(QStringLiteral("mailto:") + QString::fromUtf8(kContactEmail));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        TAboutBox box(nullptr, Seams());
        Show(box);
        QLabel* email = Label(box, "EmailLabel");
        ASSERT_NE(email, nullptr);
        for (Gesture gesture : c.gestures) {
            // No pause is made between two separate clicks: QTest dates them further apart than
            // the double click interval, so Qt does not join them.
            Perform(gesture, email);
        }
        EXPECT_EQ(opened, std::vector<QUrl>(c.opens, mailto));
    }
    // The expected link is checked itself, since equality with a wrongly parsed QUrl would prove
    // little.
    EXPECT_EQ(mailto.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mailto.path(), QString::fromUtf8(kContactEmail));
}

TEST_F(AboutBoxTest, OkAndEnterCloseTheBoxWithOk) {
    struct Case {
        const char* what;
        std::function<void(TAboutBox&)> close;
    };
    const Case cases[] = {
        {"OK button",
         [](TAboutBox& box) {
             QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")),
                               Qt::LeftButton);
         }},
        {"Enter", [](TAboutBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAboutBox box(nullptr, Seams());
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
        ASSERT_NE(ok, nullptr);
        // Enter pressed in the dialog goes to its default button, which the second case depends
        // on.
        EXPECT_TRUE(ok->isDefault());
        // The Enter case sends its key to windowHandle(), which is null until the box has a native
        // window.
        Show(box);
        // Starting from Rejected ensures that the Accepted below comes from closing, not from an
        // earlier state.
        box.setResult(QDialog::Rejected);
        c.close(box);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
}

TEST_F(AboutBoxTest, ShownCentredOnTheScreen) {
    TAboutBox box(nullptr, Seams());
    Show(box);
    const QRect screen = box.screen()->availableGeometry();
    const QPoint offset = box.frameGeometry().center() - screen.center();
    // Halving odd and even sizes can put the centres one pixel apart on each axis, 1 + 1 in
    // Manhattan length.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// A box put where it would leave the screen (as the centre of a small screen can, at a large
// scale) moves on whole, at its size.
TEST_F(AboutBoxTest, ABoxThatWouldLeaveTheScreenMovesOnWithoutResizing) {
    TAboutBox box(nullptr, Seams());
    const QRect screen = box.screen()->availableGeometry();
    // Puts the top left corner 100 by 60 pixels short of the screen's last pixel; at 298 by 213
    // the box would run 197 and 152 pixels over, even without a frame.
    box.move(screen.bottomRight() - QPoint(100, 60));
    Show(box);
    EXPECT_TRUE(screen.contains(box.frameGeometry()));
    // Touching corners show that the box moved only as far as needed and was not centred instead.
    EXPECT_EQ(box.frameGeometry().bottomRight(), screen.bottomRight()) << "the least way";
    EXPECT_EQ(box.size(), QSize(298, 213));
}

}  // namespace
}  // namespace tarnel::ui
