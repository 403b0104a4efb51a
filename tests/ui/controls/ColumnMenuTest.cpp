/*
 * Drives a ColumnMenu with synthetic mouse and key events and checks its layout, painting and
 * picking. The fixture hands the menu a painter callback that notes its calls and fills plain
 * colours, so a test can hold the reported item rects against both the noted calls and the pixels
 * of a grabbed image. Tests fill the menu first, then either read rects straight away or pop the
 * menu up and send it events. For the modal case the input has to be queued before the blocking
 * call, which then runs it from its own event loop.
 */
#include <QAction>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/ColumnMenu.h"
#include "controls/Popup.h"
#include "controls/RadioItems.h"

namespace tarnel::controls {
namespace {

// Each item fills its rect with one colour, another while it is selected; every call is noted.
const QColor kItemColor(10, 120, 30);
const QColor kSelectedColor(200, 40, 40);

// Holds a borrowed pointer, used to tell items apart by identity. The action belongs to the menu,
// so a noted call must not be followed once the menu has been cleared.
struct PaintCall {
    const QAction* item;
    QRect rect;
    bool selected;
};

class ColumnMenuTest : public ::testing::Test {
  protected:
    // The callback captures this and writes to calls_ whenever the menu paints, also for paints
    // the test did not ask for, such as those after a popup.
    ColumnMenuTest()
        : menu_([this](QPainter& canvas, const QAction& item, const QRect& rect, bool selected) {
              calls_.push_back({&item, rect, selected});
              canvas.fillRect(rect, selected ? kSelectedColor : kItemColor);
          }) {}

    // Adds a column of count items named prefix0, prefix1, ...; the first starts a new column.
    std::vector<QAction*> Column(const QString& prefix, int count) {
        // The returned pointers stay owned by menu_. They are in row order, so index i is the item
        // captioned prefix plus i.
        std::vector<QAction*> items;
        for (int i = 0; i < count; ++i) {
            QAction* item = menu_.addAction(prefix + QString::number(i));
            // Column("B", 2) marks B0 and leaves B1 unmarked, so B1 falls below B0. The break
            // belongs to the item that begins the column, not to the one that ends the column
            // before.
            SetColumnBreak(item, i == 0);
            items.push_back(item);
        }
        return items;
    }

    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // goes on.
    void Show() {
        menu_.popup(QPoint(40, 30));
        ASSERT_TRUE(menu_.isVisible());
    }
    QImage Shot() {
        // Popping up the menu may already have painted it. Clearing first leaves in calls_ just
        // the calls that the grab below makes, and grab() paints before it returns.
        calls_.clear();
        return menu_.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    QRect Rect(const QAction* item) const { return menu_.ItemRect(item); }
    // No active item reads as an empty string, which lets tests compare with "" rather than handle
    // a null action. An active item without a caption would read the same.
    QString Active() const {
        return menu_.activeAction() != nullptr ? menu_.activeAction()->text() : QString();
    }

    // Runs action once the menu's modal loop runs, then closes the menu should action leave it
    // open, so that a failing test doesn't hang.
    void WhileModal(std::function<void()> action) {
        // Call this before the blocking popup call. Both callbacks wait in the event queue in this
        // order, so the check for a menu still open runs after action has had its turn. The menu
        // is their context object, so neither runs once it is destroyed.
        ColumnMenu* menu = &menu_;
        QTimer::singleShot(0, menu, std::move(action));
        QTimer::singleShot(0, menu, [menu] {
            if (menu->isVisible()) {
                ADD_FAILURE() << "the menu stayed open";
                menu->close();
            }
        });
    }

    // Declared before menu_, so it is built first and destroyed last: the painter callback finds a
    // live vector for as long as the menu exists.
    std::vector<PaintCall> calls_;
    ColumnMenu menu_;
};

TEST_F(ColumnMenuTest, ItemsAreSizedByTheirCaptionsWithAMinimum) {
    menu_.SetMinItemSize(QSize(24, 18));
    QAction* shortItem = menu_.addAction("Color0");
    QAction* longItem = menu_.addAction("A caption much longer than the others");
    QAction* empty = menu_.addAction("");
    QAction* hidden = menu_.addAction("Hidden");
    hidden->setVisible(false);
    QAction* separator = menu_.addSeparator();
    QAction* last = menu_.addAction("Color1");
    // Each in its own column, so that no column's width evens them out.
    for (QAction* item : {longItem, empty, last}) {
        SetColumnBreak(item, true);
    }
    // Widths are measured with the menu's own font, so the bounds hold whatever font and size the
    // platform picks.
    const QFontMetrics metrics = menu_.fontMetrics();
    EXPECT_GE(Rect(shortItem).width(), metrics.horizontalAdvance("Color0"));
    // The long caption is "A caption much" followed by " longer than the others". With equal
    // padding on both items the difference in width is the whole long caption less "Color0", and
    // that exceeds the first part because the rest is wider than "Color0".
    EXPECT_GT(Rect(longItem).width(),
              Rect(shortItem).width() + metrics.horizontalAdvance("A caption much"));
    EXPECT_GE(Rect(empty).width(), 24);
    EXPECT_GE(Rect(empty).height(), 18);
    EXPECT_EQ(Rect(shortItem).height(), Rect(last).height());
    // Hidden actions and separators have no cell; their rect is empty rather than a strip of no
    // height somewhere in a column.
    EXPECT_TRUE(Rect(hidden).isEmpty());
    EXPECT_TRUE(Rect(separator).isEmpty());

    // Checking an item leaves every size as it was.
    const QSize before = menu_.sizeHint();
    SetChecked(shortItem, true);
    EXPECT_EQ(menu_.sizeHint(), before);

    // Four columns side by side, all starting at the top.
    const QRect rects[] = {Rect(shortItem), Rect(longItem), Rect(empty), Rect(last)};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(rects[i].top(), rects[0].top()) << i;
        // QRect::right() is left plus width minus one, hence the + 1. A column at left 10 that is
        // 50 wide has right 59, and the next one starts at 60 plus the gap.
        EXPECT_EQ(rects[i].left(), rects[i - 1].right() + 1 + ColumnMenu::kColumnGap) << i;
    }
}

TEST_F(ColumnMenuTest, AMinimumItemSizeOnlyEverGrowsAnItem) {
    QAction* item = menu_.addAction("A caption wider than the minimum");
    const QRect natural = Rect(item);
    ASSERT_FALSE(natural.isEmpty());
    // Width and height are tried in opposite directions at once: a minimum 10 below the natural
    // width changes nothing, while one 7 above the natural height raises it. Each dimension is
    // thus bounded on its own.
    menu_.SetMinItemSize(QSize(natural.width() - 10, natural.height() + 7));
    EXPECT_EQ(Rect(item).width(), natural.width());
    EXPECT_EQ(Rect(item).height(), natural.height() + 7);
}

TEST_F(ColumnMenuTest, ColumnBreaksStartColumnsOnlyAfterAShownItem) {
    QAction* item = menu_.addAction("one");
    EXPECT_FALSE(ColumnBreak(item)) << "an item never marked starts no column";
    SetColumnBreak(item, true);
    EXPECT_TRUE(ColumnBreak(item));
    SetColumnBreak(item, false);
    EXPECT_FALSE(ColumnBreak(item));

    // A break on the first item, and on the first after a break, opens no empty column.
    menu_.clear();
    // The clear() above deleted the action item points at, so that pointer is dead from here on.
    // The menu starts empty again, and A0 carries a break with nothing before it.
    const std::vector<QAction*> left = Column("A", 2);
    const std::vector<QAction*> right = Column("B", 2);
    EXPECT_TRUE(ColumnBreak(left[0]));
    EXPECT_EQ(Rect(left[0]).left(), Rect(left[1]).left());
    EXPECT_EQ(Rect(right[0]).top(), Rect(left[0]).top());
    EXPECT_EQ(Rect(right[0]).left(), Rect(left[0]).right() + 1 + ColumnMenu::kColumnGap);
    EXPECT_EQ(Rect(right[1]).top(), Rect(right[0]).bottom() + 1);

    // A column is as wide as its widest item.
    left[1]->setText("A much longer caption");
    // The new caption arrives after rects were already read, so this also shows that a changed
    // text leads to a new layout: A0 widens along with A1, and the B column moves right.
    EXPECT_EQ(Rect(left[0]).width(), Rect(left[1]).width());
    EXPECT_EQ(Rect(right[0]).left(), Rect(left[1]).right() + 1 + ColumnMenu::kColumnGap);
}

TEST_F(ColumnMenuTest, ThePainterDrawsEachShownItemInItsPlaceAndAnEtchedLineSplitsTheColumns) {
    const std::vector<QAction*> left = Column("A", 3);
    // A separator and a hidden action stand between the two columns. Neither may add a row to the
    // first column or a paint call.
    menu_.addSeparator();
    QAction* hidden = menu_.addAction("Hidden");
    hidden->setVisible(false);
    const std::vector<QAction*> right = Column("B", 2);
    Show();
    EXPECT_EQ(menu_.size(), menu_.sizeHint()) << "the menu opens at the size it asks for";
    // One item is made active, so the same shot covers both values of the painter's selected
    // argument.
    menu_.setActiveAction(right[1]);

    QImage shot = Shot();
    // Keyed by action, so that emplace() reports false when an item is painted a second time.
    std::map<const QAction*, PaintCall> painted;
    for (const PaintCall& call : calls_) {
        EXPECT_TRUE(painted.emplace(call.item, call).second) << "painted twice";
    }
    // Seven actions are in the menu: three A items, the separator, the hidden one and two B items.
    // Without the separator and the hidden one, five remain.
    ASSERT_EQ(painted.size(), 5u) << "no separator, no hidden item";
    for (const std::vector<QAction*>* column : {&left, &right}) {
        for (const QAction* item : *column) {
            SCOPED_TRACE(item->text().toStdString());
            ASSERT_TRUE(painted.count(item));
            EXPECT_EQ(painted[item].rect, Rect(item));
            EXPECT_EQ(painted[item].selected, item == right[1]);
            EXPECT_TRUE(menu_.rect().contains(Rect(item)));
            // ItemAt() has to be the inverse of ItemRect(): the centre of an item's rect leads
            // back to that item.
            EXPECT_EQ(menu_.ItemAt(Rect(item).center()), item);
            // Opposite corners are sampled, as a clipped cell or one shifted by a pixel would show
            // there first.
            EXPECT_EQ(shot.pixelColor(Rect(item).topLeft()),
                      item == right[1] ? kSelectedColor : kItemColor);
            EXPECT_EQ(shot.pixelColor(Rect(item).bottomRight()),
                      item == right[1] ? kSelectedColor : kItemColor);
        }
    }

    // The line runs from the top of the first row to the bottom of the longest column.
    const int x = Rect(right[0]).left() - ColumnMenu::kColumnGap / 2 - 1;
    for (const int y : {Rect(left[0]).top(), Rect(left[2]).bottom()}) {
        EXPECT_EQ(shot.pixel(x, y), menu_.palette().color(QPalette::Mid).rgb()) << y;
        EXPECT_EQ(shot.pixel(x + 1, y), menu_.palette().color(QPalette::Light).rgb()) << y;
    }
    EXPECT_EQ(menu_.ItemAt(QPoint(x, Rect(left[0]).center().y())), nullptr);
    menu_.close();
}

// Items that fill their cells leave the outline the style draws round its menus in view.
TEST_F(ColumnMenuTest, ItemsLeaveThePanelOutlineOtherMenusHave) {
    Column("A", 3);
    Column("B", 2);
    Show();
    const QImage shot = Shot();
    // The reference image is drawn by the style alone, in the size and format of the shot, so that
    // the border pixels can be compared value by value.
    QImage panel(shot.size(), QImage::Format_ARGB32);
    panel.fill(Qt::transparent);
    {
        // The painter lives in this block, so it has finished with the image before its pixels are
        // read.
        QPainter painter(&panel);
        QStyleOptionMenuItem option;
        option.initFrom(&menu_);
        // initFrom() also copies widget state such as enabled or focused; the outline is drawn
        // with none of it.
        option.state = QStyle::State_None;
        menu_.style()->drawPrimitive(QStyle::PE_PanelMenu, &option, &painter, &menu_);
        // A style may report a panel width of 0. It then has no separate frame to draw, and the
        // panel primitive alone is the reference.
        if (menu_.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu_) > 0) {
            QStyleOptionFrame frame;
            frame.initFrom(&menu_);
            frame.state = QStyle::State_None;
            frame.lineWidth =
                menu_.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu_);
            menu_.style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, &menu_);
        }
    }
    const int right = shot.width() - 1;
    const int bottom = shot.height() - 1;
    for (int x = 0; x <= right; ++x) {
        for (int y : {0, bottom}) {
            // ASSERT ends the test at the first differing pixel; EXPECT could report one failure
            // for each pixel of the border.
            ASSERT_EQ(shot.pixel(x, y), panel.pixel(x, y)) << x << "," << y;
        }
    }
    for (int y = 0; y <= bottom; ++y) {
        for (int x : {0, right}) {
            ASSERT_EQ(shot.pixel(x, y), panel.pixel(x, y)) << x << "," << y;
        }
    }
    menu_.close();
}

TEST(ColumnMenuPainterTest, WithoutAPainterTheItemsAreLeftBlank) {
    ColumnMenu bare(ColumnMenu::ItemPainter{});
    // This painter is set but draws nothing, which makes it the measure for the menu that has none
    // at all.
    ColumnMenu blank([](QPainter&, const QAction&, const QRect&, bool) {});
    for (ColumnMenu* menu : {&bare, &blank}) {
        menu->addAction("One");
        SetColumnBreak(menu->addAction("Two"), true);
        // The last item is made active in both menus, so a selected item is covered as well as a
        // plain one.
        menu->setActiveAction(menu->actions().constLast());
    }
    ASSERT_EQ(bare.sizeHint(), blank.sizeHint());
    EXPECT_EQ(bare.grab().toImage(), blank.grab().toImage());
}

TEST_F(ColumnMenuTest, TheItemUnderTheMouseIsActiveAndAClickOnItPicksIt) {
    const std::vector<QAction*> left = Column("A", 3);
    const std::vector<QAction*> right = Column("B", 3);
    QSignalSpy triggered(&menu_, &QMenu::triggered);
    Show();
    QTest::mouseMove(&menu_, Rect(right[2]).center());
    EXPECT_EQ(Active(), "B2");
    QTest::mouseMove(&menu_, Rect(left[1]).center());
    EXPECT_EQ(Active(), "A1");
    // Between the columns there is no item.
    QTest::mouseMove(&menu_, QPoint(Rect(right[0]).left() - 2, Rect(right[0]).center().y()));
    // The point lies two pixels left of the B column, inside the gap. Moving there also has to
    // clear the A1 left active by the move before.
    EXPECT_EQ(Active(), "");

    // A release that ends no press in the menu picks nothing.
    QTest::mouseRelease(&menu_, Qt::LeftButton, {}, Rect(left[2]).center());
    EXPECT_TRUE(menu_.isVisible());
    EXPECT_EQ(triggered.size(), 0);

    // A click on a disabled item picks nothing.
    right[1]->setEnabled(false);
    QTest::mouseClick(&menu_, Qt::LeftButton, {}, Rect(right[1]).center());
    EXPECT_TRUE(menu_.isVisible());
    EXPECT_EQ(triggered.size(), 0);

    QTest::mouseClick(&menu_, Qt::LeftButton, {}, Rect(right[2]).center());
    EXPECT_FALSE(menu_.isVisible());
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered[0][0].value<QAction*>(), right[2]);
}

// Three columns of different lengths:
//   A0 B0 C0
//   A1 B1 C1
//   A2    C2
//   A3
TEST_F(ColumnMenuTest, ArrowKeysMoveThroughTheItemsAndAcrossTheColumns) {
    Column("A", 4);
    const std::vector<QAction*> middle = Column("B", 2);
    Column("C", 3);
    // Looks an item up by caption. The empty caption matches none and gives null, and making null
    // the active action clears the selection, which is the start the "" cases need.
    const auto item = [this](const QString& text) -> QAction* {
        for (QAction* action : menu_.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    };
    struct Case {
        const char* from;  // "": no active item
        Qt::Key key;
        const char* to;
    };
    // Up and Down walk all items in order across the columns and wrap: A3 goes down to B0, C2 down
    // to A0. Left and Right keep the row, or take the last row of a shorter column: A3 goes right
    // to B1, since B has two rows. They wrap too, so C2 goes right to A2. With nothing active Up
    // starts at the last item, the other keys at the first.
    const Case cases[] = {
        {"", Qt::Key_Down, "A0"},    {"", Qt::Key_Up, "C2"},      {"", Qt::Key_Right, "A0"},
        {"", Qt::Key_Left, "A0"},    {"A0", Qt::Key_Down, "A1"},  {"A3", Qt::Key_Down, "B0"},
        {"B0", Qt::Key_Up, "A3"},    {"C2", Qt::Key_Down, "A0"},  {"A0", Qt::Key_Up, "C2"},
        {"A1", Qt::Key_Right, "B1"}, {"A3", Qt::Key_Right, "B1"}, {"B1", Qt::Key_Right, "C1"},
        {"C2", Qt::Key_Right, "A2"}, {"A0", Qt::Key_Left, "C0"},  {"C2", Qt::Key_Left, "B1"},
        {"A2", Qt::Key_Left, "C2"},
    };
    Show();
    for (const Case& c : cases) {
        // The start is set afresh for each case and then asserted, so a wrong result can't carry
        // over into the next one.
        menu_.setActiveAction(item(c.from));
        ASSERT_EQ(Active(), c.from);
        QTest::keyClick(&menu_, c.key);
        EXPECT_EQ(Active(), c.to) << "from " << c.from << " key " << c.key;
        EXPECT_TRUE(menu_.isVisible());
    }

    // Disabled items are passed over; a column with none enabled is skipped.
    for (QAction* disabled : middle) {
        // With B0 and B1 disabled, Right from A1 lands on C1 in the same row, and Down from A3
        // runs past both to C0.
        disabled->setEnabled(false);
    }
    menu_.setActiveAction(item("A1"));
    QTest::keyClick(&menu_, Qt::Key_Right);
    EXPECT_EQ(Active(), "C1");
    menu_.setActiveAction(item("A3"));
    QTest::keyClick(&menu_, Qt::Key_Down);
    EXPECT_EQ(Active(), "C0");
    menu_.close();
}

TEST_F(ColumnMenuTest, EnterSpaceAndSelectPickTheActiveItemEscapePicksNothing) {
    const std::vector<QAction*> left = Column("A", 2);
    const std::vector<QAction*> right = Column("B", 2);
    QSignalSpy triggered(&menu_, &QMenu::triggered);
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select};
    for (const Qt::Key key : keys) {
        // Picking an item closes the menu, so it is opened again for each key. The spy keeps
        // counting across the openings, which gives four signals in the end.
        Show();
        menu_.setActiveAction(right[1]);
        QTest::keyClick(&menu_, key);
        EXPECT_FALSE(menu_.isVisible()) << key;
    }
    ASSERT_EQ(triggered.size(), 4);
    for (const QList<QVariant>& signal : triggered) {
        EXPECT_EQ(signal[0].value<QAction*>(), right[1]);
    }
    Show();
    menu_.setActiveAction(left[0]);
    QTest::keyClick(&menu_, Qt::Key_Escape);
    EXPECT_FALSE(menu_.isVisible());
    EXPECT_EQ(triggered.size(), 4);
}

TEST_F(ColumnMenuTest, AModalMenuReturnsTheItemClickedOrPickedByKey) {
    const std::vector<QAction*> left = Column("A", 2);
    const std::vector<QAction*> right = Column("B", 2);
    // The lambda captures locals by reference. That holds because it runs inside the PopupAt()
    // call that follows, while they still exist. The rect is also read only then, with the menu
    // open.
    WhileModal([&] { QTest::mouseClick(&menu_, Qt::LeftButton, {}, Rect(right[0]).center()); });
    EXPECT_EQ(PopupAt(menu_, QPoint(40, 30)), right[0]);
    WhileModal([&] {
        menu_.setActiveAction(left[1]);
        QTest::keyClick(&menu_, Qt::Key_Return);
    });
    EXPECT_EQ(PopupAt(menu_, QPoint(40, 30)), left[1]);
    // A click outside the menu closes it and picks nothing.
    WhileModal([&] { QTest::mouseClick(&menu_, Qt::LeftButton, {}, QPoint(-5, -5)); });
    // The click position is relative to the menu, so (-5, -5) lies just beyond its top left
    // corner.
    EXPECT_EQ(PopupAt(menu_, QPoint(40, 30)), nullptr);
}

}  // namespace
}  // namespace tarnel::controls
