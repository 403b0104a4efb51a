/*
 * Checks how the macro colour palette is drawn and worked, and how a colour picked there reaches
 * the label and the stored macro. The drawing tests paint single items, swatches and the button's
 * glyph into images and compare pixels without a window. The ColorPaletteTest tests drive the
 * program's window instead: they show the palette themselves or through the colour button, send
 * mouse and key events, then read the menu's tag, the label's text colour and the grabbed pixels.
 * The tag holds the current colour index, even one past the palette. Tests that need a macro's
 * colour call OpenFile first; the others work on the menu with no file open.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "WindowFixture.h"
#include "controls/Popup.h"
#include "controls/RadioItems.h"
#include "controls/Tag.h"
#include "ui/ColorMenu.h"
#include "ui/Glyphs.h"
#include "ui/Palette.h"

namespace tarnel::ui::test {
namespace {

namespace record = tarnel::test::record;

// qRgb sets the alpha to 255, so these values match opaque pixels only and never the 0 of an
// untouched transparent one.
QRgb Rgb(const PaletteColor& color) {
    return qRgb(color.r, color.g, color.b);
}

// 9416639, 0x8FAFBF as the window system writes a colour: red in the low byte.
const QRgb kBackground = qRgb(191, 175, 143);
// Opaque black is 0xFF000000, which keeps a frame pixel apart from a pixel that nothing was drawn
// on.
const QRgb kBlack = qRgb(0, 0, 0);

// QColor::rgb gives an opaque value, so it can be compared directly with the pixels that At reads.
QRgb Highlight() {
    return MenuHighlightColor().rgb();
}

// The index is not checked, so it must lie within the palette, 0 to kPaletteSize - 1. The swatch
// test below, which also uses 20, 255 and -1, tests the range before it calls this.
QRgb Swatch(int index) {
    return Rgb(MacroPalette[static_cast<std::size_t>(index)]);
}

// The colour at pos, opaque or not, as 0xAARRGGBB.
QRgb At(const QImage& image, const QPoint& pos) {
    // QImage::pixel gives plain, unpremultiplied values whatever the image's format, so painted,
    // grabbed and pixmap images compare alike. The position must lie inside the image.
    return image.pixel(pos);
}

// A new QImage holds undefined pixels; without the fill, the pixels outside an item could not be
// expected to be 0.
QImage Transparent(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// How far pos lies inside rect: 0 on its outermost pixels.
int Depth(const QPoint& pos, const QRect& rect) {
    // QRect's right() and bottom() are the last pixels inside it, so the far edges give 0 as the
    // near ones do. For QRect(10, 5, 70, 22) they are 79 and 26, and the point (12, 10) gives
    // min(2, 67, 5, 16) = 2.
    return std::min({pos.x() - rect.left(), rect.right() - pos.x(), pos.y() - rect.top(),
                     rect.bottom() - pos.y()});
}

// The expected colour of each pixel is worked out from its depth in the item, so a frame, margin
// or swatch that is off by one pixel fails.
TEST(ColorItemDrawTest, EveryPixelShowsBackgroundSwatchAndFrameByTheItemsState) {
    ASSERT_NE(Highlight(), kBackground) << "the cases below could not tell selection apart";
    struct Case {
        const char* name;
        int index;
        bool selected;
        bool checked;
        QRect rect;
    };
    // The small items test the 3-pixel margin. In a 6 by 6 item the deepest pixel has depth 2, so
    // no swatch shows, and the same goes for 6 by 20; a 7 by 7 item has just its centre at depth
    // 3.
    const Case cases[] = {
        {"plain", 4, false, false, QRect(10, 5, 70, 22)},
        {"selected: a 3-pixel highlight margin", 4, true, false, QRect(10, 5, 70, 22)},
        {"checked: the frame, then background", 13, false, true, QRect(10, 5, 70, 22)},
        {"selected and checked", 13, true, true, QRect(3, 2, 40, 19)},
        {"black swatch in a black frame", 0, false, true, QRect(10, 5, 70, 22)},
        {"entry 17 unselected unchecked: all background", 17, false, false, QRect(10, 5, 70, 22)},
        {"entry 17 checked: only the frame", 17, false, true, QRect(10, 5, 70, 22)},
        {"entry 17 selected", 17, true, false, QRect(10, 5, 70, 22)},
        {"last entry at the image's corner", 19, false, true, QRect(0, 0, 30, 20)},
        {"too small for a swatch", 4, false, false, QRect(10, 5, 6, 6)},
        {"one pixel narrower than the margins", 4, true, false, QRect(10, 5, 6, 20)},
        {"a one-pixel swatch", 4, false, false, QRect(10, 5, 7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction item;
        // The tag alone tells the drawing code which colour to use; the action belongs to no menu
        // here.
        controls::SetTag(&item, c.index);
        // Checkable either way: only the check itself frames the item.
        item.setCheckable(true);
        item.setChecked(c.checked);
        // Four spare pixels to the right and below catch drawing that spills out of the item: with
        // right() at 79 the image is 84 wide, and columns 80 to 83 must stay transparent.
        QImage image = Transparent(QSize(c.rect.right() + 5, c.rect.bottom() + 5));
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&image);
            ColorAdvancedDrawItem(painter, item, c.rect, c.selected);
        }
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPoint pos(x, y);
                QRgb expected = 0;  // nothing drawn outside the item
                if (c.rect.contains(pos)) {
                    const int depth = Depth(pos, c.rect);
                    // The frame has to be tested first, because depth 0 also counts as margin. A
                    // selected and checked item is thus black at depth 0, highlighted at 1 and 2,
                    // and shows its swatch from 3 on.
                    expected = depth == 0 && c.checked ? kBlack
                               : depth < kSwatchMargin ? (c.selected ? Highlight() : kBackground)
                                                       : Swatch(c.index);
                }
                // The counter goes up for each wrong pixel, but only the first three are reported
                // one by one. A wholly wrong 70 by 22 item gives three messages and the total of
                // 1540 below.
                if (At(image, pos) != expected && wrong++ < 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << At(image, pos) << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Entry 17 has the same colour as the item's background, so its swatch can't be seen and the item
// must match one that gets no swatch.
TEST(ColorItemDrawTest, Entry17LooksLikeAnItemWithoutASwatch) {
    const QRect rect(2, 2, 60, 20);
    for (const bool checked : {false, true}) {
        QImage images[2];
        const qint64 tags[] = {17, 99};  // 99 names no palette colour, so it gets no swatch
        for (int i = 0; i < 2; ++i) {
            QAction item;
            controls::SetTag(&item, tags[i]);
            controls::SetChecked(&item, checked);
            images[i] = Transparent(QSize(64, 24));
            QPainter painter(&images[i]);
            ColorAdvancedDrawItem(painter, item, rect, false);
        }
        // Two images left blank would be equal too, so the checks after this one pin what both
        // must show.
        EXPECT_EQ(images[0], images[1]) << "checked " << checked;
        EXPECT_EQ(At(images[0], rect.center()), kBackground);
        EXPECT_EQ(At(images[0], rect.topLeft()), checked ? kBlack : kBackground);
    }
}

// The window, started in a game folder that lists one file, whose macro 1 has colour 4 and
// macro 2 colour 200; and its palette menu, shown without a modal loop so that a test can act on
// it.
class ColorPaletteTest : public WindowTest {
  protected:
    // The file is saved before Start, so it is there when the window comes up. Colour 200 lies far
    // past the palette's last index, 19, and serves the test of stored colours that have no
    // swatch.
    void SetUp() override {
        WindowTest::SetUp();
        TTarnels file(WriteCharacter("Bob_alpha.opt", Bytes(record::kRecordSize, 0)));
        file.SetMacro(0, TMacro{"One", {}, 4});
        file.SetMacro(1, TMacro{"Two", {}, 200});
        file.Save();
        Start();
        menu_ = qobject_cast<ColorMenu*>(Probe().PopupMenu3());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the menu
        // without checking it for null.
        ASSERT_NE(menu_, nullptr) << "PopupMenu3 is a ColorMenu";
    }

    // Opening shows macro 1, which brings the menu's tag and the label to colour 4; before that
    // the tag is 0.
    void OpenFile() {
        Open("Bob_alpha.opt");
        ASSERT_TRUE(Probe().Opts() != nullptr);
    }
    ColorMenu& Menu() { return *menu_; }
    // The menu's actions stand in palette order, so one index serves as both the item's place and
    // its colour.
    QAction* Item(int index) { return menu_->actions().at(index); }
    QRect Rect(int index) { return menu_->ItemRect(Item(index)); }
    // popup returns at once, unlike a modal menu, so each test that calls this closes the menu
    // itself or has an event close it.
    void Show() {
        menu_->popup(QPoint(40, 30));
        ASSERT_TRUE(menu_->isVisible());
    }
    // The index of the active item, -1 for none.
    int Active() { return static_cast<int>(menu_->actions().indexOf(menu_->activeAction())); }
    // Tests use item rectangles directly as image coordinates, which holds as long as the grab has
    // one image pixel for each widget pixel.
    QImage Shot() { return menu_->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // The label's colour while it is enabled (a disabled one is grey).
    QRgb LabelColor() {
        return Form().Edit6->palette().color(QPalette::Active, QPalette::Text).rgb();
    }

    // Runs action once the menu's modal loop runs, then closes the menu should action leave it
    // open, so that a failing test doesn't hang.
    void WhileModal(std::function<void()> action) {
        // Call this before the call that opens the menu, since that one blocks. The zero timers
        // wait until an event loop runs, which is then the menu's own, and the closing check is
        // queued behind the action. With the menu as their context, both are dropped if it is
        // destroyed.
        ColorMenu* menu = menu_;
        QTimer::singleShot(0, menu, std::move(action));
        QTimer::singleShot(0, menu, [menu] {
            if (menu->isVisible()) {
                ADD_FAILURE() << "the menu stayed open";
                menu->close();
            }
        });
    }

  private:
    // Not owned here: it is the window's own PopupMenu3, found by SetUp.
    ColorMenu* menu_ = nullptr;
};

// No file is opened, so the palette shows its state at start, with colour 0 current and no item
// active.
TEST_F(ColorPaletteTest, ShowsTwoColumnsOfTenWithItem10AtTheTopOfTheRightColumn) {
    ColorMenu& menu = Menu();
    ASSERT_EQ(menu.objectName(), "PopupMenu3");
    ASSERT_EQ(menu.actions().size(), kPaletteSize);
    Show();
    EXPECT_EQ(menu.size(), menu.sizeHint()) << "the menu opens at the size it asks for";
    const QRect left = Rect(0);
    const QRect right = Rect(10);
    EXPECT_EQ(right.top(), left.top());
    EXPECT_GT(right.left(), left.right());
    for (int i = 0; i < kPaletteSize; ++i) {
        SCOPED_TRACE(i);
        const QRect rect = Rect(i);
        // Each item is compared with the head of its own column, so the two columns may differ in
        // width.
        const QRect columnHead = i < 10 ? left : right;
        EXPECT_EQ(rect.left(), columnHead.left());
        EXPECT_EQ(rect.width(), columnHead.width());
        // Items 0 and 10 have no item above them; their tops were compared with each other before
        // the loop. The + 1 allows neither a gap nor an overlap, since bottom() is the last row
        // inside the item.
        if (i % 10 != 0) {
            EXPECT_EQ(rect.top(), Rect(i - 1).bottom() + 1) << "items of a column follow on";
        }
        EXPECT_TRUE(menu.rect().contains(rect));
        EXPECT_GE(rect.width(), menu.fontMetrics().horizontalAdvance(Item(i)->text()));
        EXPECT_GE(rect.height(), menu.fontMetrics().height());
        EXPECT_GE(rect.width(), ColorMenu::kMinItemSize.width());
        EXPECT_GE(rect.height(), ColorMenu::kMinItemSize.height());
        // ItemAt must be the inverse of ItemRect, or a click would pick another item than the one
        // painted there.
        EXPECT_EQ(menu.ItemAt(rect.center()), Item(i));
    }

    // Painted: each swatch in its colour, the current colour (0 at start) framed.
    const QImage shot = Shot();
    // Three points tell the layers apart: the centre lies in the swatch, (1, 1) in the margin and
    // the corner on the frame.
    for (int i = 0; i < kPaletteSize; ++i) {
        EXPECT_EQ(At(shot, Rect(i).center()), Swatch(i)) << i;
        EXPECT_EQ(At(shot, Rect(i).topLeft() + QPoint(1, 1)), kBackground) << i;
        EXPECT_EQ(At(shot, Rect(i).topLeft()), i == 0 ? kBlack : kBackground) << i;
    }
    menu.close();
}

// Offsets of 2 and 3 from a corner are the last margin pixel and the first swatch pixel. Checking
// both opposite corners shows that the margin is equally wide on all sides.
TEST_F(ColorPaletteTest, TheItemUnderTheMouseIsHighlightedAroundItsSwatch) {
    Show();
    QTest::mouseMove(&Menu(), Rect(12).center());
    EXPECT_EQ(Active(), 12);
    QImage shot = Shot();
    EXPECT_EQ(At(shot, Rect(12).topLeft() + QPoint(2, 2)), Highlight());
    EXPECT_EQ(At(shot, Rect(12).topLeft() + QPoint(3, 3)), Swatch(12));
    EXPECT_EQ(At(shot, Rect(12).bottomRight() - QPoint(2, 2)), Highlight());
    EXPECT_EQ(At(shot, Rect(12).bottomRight() - QPoint(3, 3)), Swatch(12));
    // Item 2 stands beside item 12 in the other column and must not light up with it.
    EXPECT_EQ(At(shot, Rect(2).topLeft() + QPoint(2, 2)), kBackground);

    QTest::mouseMove(&Menu(), Rect(3).center());
    EXPECT_EQ(Active(), 3);
    shot = Shot();
    EXPECT_EQ(At(shot, Rect(12).topLeft() + QPoint(2, 2)), kBackground) << "no longer highlighted";
    EXPECT_EQ(At(shot, Rect(3).topLeft() + QPoint(2, 2)), Highlight());

    // Between the columns there is no item.
    QTest::mouseMove(&Menu(), QPoint(Rect(10).left() - 2, Rect(10).center().y()));
    // Item 3 was active just before, so moving into the gap has to clear the active item and not
    // merely leave it.
    EXPECT_EQ(Active(), -1);
    Menu().close();
}

TEST_F(ColorPaletteTest, ArrowKeysMoveTheActiveItemAcrossBothColumns) {
    struct Case {
        int from;  // -1: no active item
        Qt::Key key;
        int to;
    };
    // Up and Down follow the index, from 9 on to 10 and round from 19 to 0. Left and Right both
    // change column by ten places modulo 20, so 3 goes to 13 either way and 19 goes to 9. With
    // nothing active, Up starts at the last item and the others at the first.
    const Case cases[] = {
        {-1, Qt::Key_Down, 0}, {-1, Qt::Key_Up, 19},  {-1, Qt::Key_Right, 0},
        {0, Qt::Key_Down, 1},  {9, Qt::Key_Down, 10}, {10, Qt::Key_Up, 9},
        {19, Qt::Key_Down, 0}, {0, Qt::Key_Up, 19},   {3, Qt::Key_Right, 13},
        {13, Qt::Key_Left, 3}, {3, Qt::Key_Left, 13}, {19, Qt::Key_Right, 9},
    };
    Show();
    for (const Case& c : cases) {
        // The active item is set anew for each row, so no row depends on where the key before it
        // led.
        Menu().setActiveAction(c.from < 0 ? nullptr : Item(c.from));
        ASSERT_EQ(Active(), c.from);
        QTest::keyClick(&Menu(), c.key);
        EXPECT_EQ(Active(), c.to) << "from " << c.from << " key " << c.key;
        EXPECT_TRUE(Menu().isVisible());
    }
    // The last row ended on item 9, which is still active.
    EXPECT_EQ(At(Shot(), Rect(9).topLeft() + QPoint(1, 1)), Highlight());

    // A disabled item is passed over.
    Item(10)->setEnabled(false);
    // With item 10 enabled, the table above has Down lead from 9 to 10.
    Menu().setActiveAction(Item(9));
    QTest::keyClick(&Menu(), Qt::Key_Down);
    EXPECT_EQ(Active(), 11);
    Menu().close();
}

// The three keys pick items 5, 6 and 7. Each differs from the one before, so a key that did
// nothing would leave the old tag and fail.
TEST_F(ColorPaletteTest, EnterAndSpacePickTheActiveItemAndEscapePicksNothing) {
    int picked = 4;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        ++picked;
        Show();
        Menu().setActiveAction(Item(picked));
        QTest::keyClick(&Menu(), key);
        EXPECT_FALSE(Menu().isVisible()) << key;
        EXPECT_EQ(controls::Tag(&Menu()), picked) << key;
        EXPECT_EQ(LabelColor(), Swatch(picked)) << key;
    }
    Show();
    // Item 12 is active when Escape comes, so a pick by mistake would show: the tag must stay at
    // 7.
    Menu().setActiveAction(Item(12));
    QTest::keyClick(&Menu(), Qt::Key_Escape);
    EXPECT_FALSE(Menu().isVisible());
    EXPECT_EQ(controls::Tag(&Menu()), picked);
    EXPECT_EQ(LabelColor(), Swatch(picked));
}

// WhileModal queues the event first, and PopupAt then blocks until that event has closed the menu.
// The item rectangles are read inside the queued action, when the menu is up.
TEST_F(ColorPaletteTest, AModalMenuReturnsTheItemClickedOrPickedByKey) {
    QSignalSpy triggered(&Menu(), &QMenu::triggered);
    WhileModal([this] { QTest::mouseClick(&Menu(), Qt::LeftButton, {}, Rect(3).center()); });
    EXPECT_EQ(controls::PopupAt(Menu(), QPoint(40, 30)), Item(3));
    WhileModal([this] {
        Menu().setActiveAction(Item(16));
        QTest::keyClick(&Menu(), Qt::Key_Return);
    });
    EXPECT_EQ(controls::PopupAt(Menu(), QPoint(40, 30)), Item(16));
    // A click outside the menu closes it and picks nothing.
    WhileModal([this] { QTest::mouseClick(&Menu(), Qt::LeftButton, {}, QPoint(-5, -5)); });
    EXPECT_EQ(controls::PopupAt(Menu(), QPoint(40, 30)), nullptr);
    // Three popups but two signals: the click outside triggers nothing and leaves the tag at 16.
    ASSERT_EQ(triggered.size(), 2);
    EXPECT_EQ(triggered[0][0].value<QAction*>(), Item(3));
    EXPECT_EQ(triggered[1][0].value<QAction*>(), Item(16));
    EXPECT_EQ(controls::Tag(&Menu()), 16);
}

TEST_F(ColorPaletteTest, ClickingItem10OnTheOpenedPaletteSetsTheLabelColourAndFramesItNextTime) {
    OpenFile();
    ASSERT_EQ(LabelColor(), Swatch(4));
    // Read inside the modal loop, while the menu still stands where the button opened it.
    QPoint opensAt;
    WhileModal([&] {
        opensAt = Menu().pos();
        QTest::mouseClick(&Menu(), Qt::LeftButton, {}, Rect(10).center());
    });
    QTest::mouseClick(Form().ColorButton, Qt::LeftButton);
    EXPECT_EQ(opensAt, Form().ColorButton->mapToGlobal(QPoint(0, Form().ColorButton->height())))
        << "below the button, at its left edge";
    EXPECT_FALSE(Menu().isVisible());
    // The colour is written out here and not taken from the palette, so a changed entry 10 is
    // noticed.
    EXPECT_EQ(LabelColor(), qRgb(248, 248, 232));
    EXPECT_EQ(controls::Tag(&Menu()), 10);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // Reopened: only item 10 is checked, and framed.
    Show();
    for (int i = 0; i < kPaletteSize; ++i) {
        EXPECT_EQ(Item(i)->isChecked(), i == 10) << i;
    }
    const QImage shot = Shot();
    EXPECT_EQ(At(shot, Rect(10).topLeft()), kBlack);
    EXPECT_EQ(At(shot, Rect(10).bottomRight()), kBlack);
    // Item 4 was the current colour when the file was opened, and has lost its frame to item 10.
    EXPECT_EQ(At(shot, Rect(4).topLeft()), kBackground);
    EXPECT_EQ(Active(), -1) << "no item is active when the menu opens again";
    Menu().close();
}

// Each item, reached by its own name as the palette's rows give it, gives the macro shown its
// own colour, and Keep Macro stores its index.
TEST_F(ColorPaletteTest, EachItemPicksItsOwnColourForTheMacroShown) {
    OpenFile();
    for (int i = 0; i < kPaletteSize; ++i) {
        SCOPED_TRACE(i);
        // The "1" is added after arg because "Color%11" would be read as place marker 11. Item 10
        // is thus named "Color101" while its text is "Color10".
        auto* item = Menu().findChild<QAction*>(QString("Color%1").arg(i) + "1");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString("Color%1").arg(i));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_EQ(controls::Tag(&Menu()), i);
        EXPECT_EQ(LabelColor(), Swatch(i));
        Form().KeepMacro->trigger();
        // The file starts with colour 4 and the loop with 0, so every pass stores a value other
        // than the one already there.
        EXPECT_EQ(Probe().Opts()->GetMacro(0).Color, i);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(ColorPaletteTest, AStoredColourAbove19ChecksNoItemAndKeepsTheLabelColour) {
    OpenFile();
    ASSERT_EQ(controls::Tag(&Menu()), 4);
    // The spin box counts from 1, so 2 shows the macro stored at index 1.
    Form().SpinEdit1->SetValue(2);
    EXPECT_EQ(Form().Edit6->text(), "Two");
    // The tag takes the stored 200 as it is, while the label keeps its old colour because no
    // palette entry belongs to that index.
    EXPECT_EQ(controls::Tag(&Menu()), 200);
    EXPECT_EQ(LabelColor(), Swatch(4)) << "the colour of the macro shown before";

    Show();
    for (int i = 0; i < kPaletteSize; ++i) {
        EXPECT_FALSE(Item(i)->isChecked()) << i;
    }
    const QImage shot = Shot();
    for (int i = 0; i < kPaletteSize; ++i) {
        // The corner tells a frame from a black swatch: item 0's own black begins three pixels
        // further in.
        EXPECT_NE(At(shot, Rect(i).topLeft()), kBlack) << i;
    }
    // Picking a colour replaces the index.
    QTest::mouseClick(&Menu(), Qt::LeftButton, {}, Rect(6).center());
    EXPECT_EQ(controls::Tag(&Menu()), 6);
    EXPECT_EQ(LabelColor(), Swatch(6));
}

TEST_F(ColorPaletteTest, AltCClicksTheColorButtonARightClickShowsNothing) {
    int opened = 0;
    ChoosePopupItems([&](QMenu& menu, const QPoint&) -> QAction* {
        // Any other menu adds 100, so a count of 1 proves both that one menu opened and that it
        // was the palette. Returning null picks nothing.
        opened += &menu == Probe().PopupMenu3() ? 1 : 100;
        return nullptr;
    });
    QSignalSpy shown(&Menu(), &QMenu::aboutToShow);
    ASSERT_TRUE(ShowActive(Window()));
    QTest::mouseClick(Form().ColorButton, Qt::LeftButton);
    EXPECT_EQ(opened, 0) << "the button is disabled while no file is open";

    OpenFile();
    ASSERT_TRUE(ShowActive(Window()));
    QTest::keyClick(&Window(), Qt::Key_C, Qt::AltModifier);
    // The menu may open only after keyClick has returned, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened != 0; }));
    EXPECT_EQ(opened, 1);

    QTest::mouseClick(Form().ColorButton, Qt::RightButton);
    // QTest's right click sends just the press and release. The context menu request that a window
    // system would add is sent by hand.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              Form().ColorButton->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Form().ColorButton, &request);
    // Gives a menu opened through a posted event the chance to appear before the counts are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Only opaque pixels count, so colour left in a transparent pixel is not taken for paint.
bool Reddish(QRgb pixel) {
    return qAlpha(pixel) == 255 && qRed(pixel) >= 200 && qGreen(pixel) <= 60 && qBlue(pixel) <= 60;
}

// Black and white pass as well, and alpha is ignored, so the caller leaves out transparent pixels
// first.
bool Grey(QRgb pixel) {
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

// A macro's colour beside its label: the palette's colour inside a grey outline, or for a byte
// past the palette the outline crossed with the ground showing through; drawn for the screen's
// pixel ratio, its outline one device-independent pixel wide.
TEST(MacroColorSwatchTest, ThePalettesColourInsideAnOutlineOrNoneCrossedOut) {
    const QRgb outline = Rgb(kSwatchOutline);
    for (const qreal ratio : {1.0, 2.0}) {
        // Covers both ends of the palette, the first index past it, the largest byte and a
        // negative index.
        for (const int index : {0, 7, 17, 19, 20, 255, -1}) {
            SCOPED_TRACE(::testing::Message() << "color " << index << " at ratio " << ratio);
            const QPixmap swatch = MacroColorSwatch(index, 12, ratio);
            EXPECT_EQ(swatch.deviceIndependentSize(), QSizeF(12, 12));
            const QImage drawn = swatch.toImage();
            // At ratio 2 the 12-unit swatch is 24 pixels wide, so last is 23 and the outline takes
            // 2 pixels.
            const int last = drawn.width() - 1;
            const int edge = static_cast<int>(ratio);
            // The fifth point is the innermost column of the left outline at half height; at ratio
            // 2 it fails if the outline is a single pixel wide.
            for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last),
                                        QPoint(last, last), QPoint(edge - 1, last / 2)}) {
                EXPECT_EQ(At(drawn, corner), outline) << corner.x() << "," << corner.y();
            }
            const QPoint inside(edge + 1, edge + 1);  // off the cross, which runs up to the right
            if (index >= 0 && index < kPaletteSize) {
                EXPECT_EQ(At(drawn, inside), Swatch(index));
                EXPECT_EQ(At(drawn, QPoint(last / 2, last / 2)), Swatch(index));
            } else {
                EXPECT_EQ(qAlpha(At(drawn, inside)), 0);
                // The two coordinates add up to last, (5, 6) at ratio 1 and (11, 12) at ratio 2,
                // so the point lies on the diagonal that rises to the right.
                EXPECT_EQ(At(drawn, QPoint(last / 2, last - last / 2)), outline) << "crossed";
            }
        }
    }
}

// The left 16 by 16 half is the normal picture and the right half the disabled one, so x and 16 +
// x are the same spot in each.
TEST(ColorButtonGlyphTest, ABrushWithRedPaintBesideAGreyCopyOnATransparentGround) {
    const QImage glyph = ColorButtonGlyph();
    // The pixel reads below depend on this size, so a wrong one stops the test here.
    ASSERT_EQ(glyph.size(), QSize(32, 16));
    int red = 0;
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb normal = glyph.pixel(x, y);
            const QRgb disabled = glyph.pixel(16 + x, y);
            red += Reddish(normal) ? 1 : 0;
            opaque += qAlpha(normal) == 255 ? 1 : 0;
            EXPECT_TRUE(qAlpha(normal) == 0 || qAlpha(normal) == 255) << x << "," << y;
            EXPECT_EQ(qAlpha(disabled), qAlpha(normal)) << "same shape at " << x << "," << y;
            if (qAlpha(disabled) != 0) {
                EXPECT_TRUE(Grey(disabled)) << x << "," << y;
            }
        }
    }
    // The counts are loose bounds that leave room to redraw the brush, as long as some red shows
    // and fewer than 128 of the 256 pixels are opaque.
    EXPECT_GE(red, 8);
    EXPECT_GT(opaque, 40);
    EXPECT_LT(opaque, 16 * 16 / 2) << "mostly transparent ground";
    // Diagonal, from the bottom left to the top right: the other two corners stay empty.
    for (const QPoint corner : {QPoint(0, 0), QPoint(12, 12)}) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(qAlpha(glyph.pixel(corner + QPoint(x, y))), 0);
            }
        }
    }
    // The two ends of the brush's diagonal must reach the edges of the picture.
    EXPECT_EQ(qAlpha(glyph.pixel(15, 0)), 255);
    EXPECT_EQ(qAlpha(glyph.pixel(1, 15)), 255);
}

TEST_F(ColorPaletteTest, TheColorButtonShowsTheGlyphGreyedWhileDisabled) {
    controls::SpeedButton& button = *Form().ColorButton;
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_EQ(button.text(), "&Color");
    const auto countRed = [&](QIcon::Mode mode) {
        const QImage image = button.icon().pixmap(QSize(16, 16), mode).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                red += Reddish(image.pixel(x, y)) ? 1 : 0;
            }
        }
        return red;
    };
    // Red in the normal icon shows that the count works on this picture; the zero for the disabled
    // one then means greyed, not an empty icon.
    EXPECT_GT(countRed(QIcon::Normal), 0);
    EXPECT_EQ(countRed(QIcon::Disabled), 0);
}

}  // namespace
}  // namespace tarnel::ui::test
