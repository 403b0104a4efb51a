// Edit > Organize Macros: the list of all macros, finding one, and moves that take the hotkeys
// along, reaching the file only through File > Save.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>

#include "WindowFixture.h"
#include "controls/DesignedFont.h"
#include "ui/MacroList.h"
#include "ui/OrganizeUnit.h"
#include "ui/Palette.h"

namespace tarnel::ui::test {
namespace {

using tarnel::test::ReadBytes;
using namespace tarnel::test::record;

// Macros of readable labels ("M4.1") and lines ("/say line 0 of 4.1"), a few hotkeys that
// start them and one of the macro category that starts none.
Bytes Character() {
    Bytes image = tarnel::test::GameRecord(1);
    PutCode(image, 0, StartsMacro(4));
    PutCode(image, 13, StartsMacro(5));
    PutCode(image, 14, StartsMacro(4));
    PutCode(image, 20, StartsMacro(4) | 1);
    PutCode(image, 21, StartsMacro(30));
    PutCode(image, 22, StartsMacro(119));
    image[Macro(4).offset + 309] = 13;   // red
    image[Macro(5).offset + 309] = 200;  // no colour of the palette
    return image;
}

struct OrganizeControls {
    explicit OrganizeControls(QDialog& box)
        : find(box.findChild<QLineEdit*>("FindEdit")),
          list(box.findChild<QTreeWidget*>("MacroList")),
          ok(box.findChild<QPushButton*>("OKButton")),
          cancel(box.findChild<QPushButton*>("CancelButton")),
          up(box.findChild<QPushButton*>("MoveUpButton")),
          down(box.findChild<QPushButton*>("MoveDownButton")) {}

    QTreeWidgetItem* Row(int index) const {
        return list->topLevelItem(index / 12)->child(index % 12);
    }
    QTreeWidgetItem* Page(int page) const { return list->topLevelItem(page); }
    // The macro indexes of the rows shown.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int index = 0; index < 120; ++index) {
            if (!Row(index)->isHidden()) {
                shown.push_back(index);
            }
        }
        return shown;
    }
    int Current() const { return list->currentItem()->data(0, TMacroList::kIndexRole).toInt(); }

    QLineEdit* find;
    QTreeWidget* list;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* up;
    QPushButton* down;
};

class OrganizeMacrosTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        path = WriteCharacter("Bob_alpha.opt", before);
        ASSERT_TRUE(ShowActive(Start()));
        Open("Bob_alpha.opt");
    }

    // Presses Ctrl+M and lets work do in the dialog what the player does; a "Swap with"
    // question it raises is answered by typing swapWith and Return.
    void Organize(const std::function<void(QDialog& box, OrganizeControls& c)>& work) {
        workDialog = [this, work](QDialog& dialog) {
            QWidget* owner = QApplication::activeWindow();
            EXPECT_TRUE(Activate(dialog));
            if (dialog.windowTitle() == "Swap with") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), swapWith);
                PressAtFocus({Qt::Key_Return});
            } else {
                OrganizeControls controls(dialog);
                work(dialog, controls);
            }
            // The keyboard goes back where it was, as the system's window manager has it.
            if (owner != nullptr) {
                EXPECT_TRUE(Activate(*owner));
            }
            return dialog.result();
        };
        PressAtFocus({Qt::CTRL | Qt::Key_M});
        workDialog = {};
    }
    QString Status() { return Form().StatusBar1->currentMessage(); }

    const Bytes before = Character();
    std::string path;
    QString swapWith;
};

TEST_F(OrganizeMacrosTest, TheListShowsEveryMacroWhereTheGameShowsIt) {
    Organize([this](QDialog& box, OrganizeControls& c) {
        EXPECT_EQ(box.windowTitle(), "Organize Macros");
        EXPECT_EQ(c.list->topLevelItemCount(), 10);
        EXPECT_EQ(c.Page(2)->text(0), "Page 3");
        for (int index = 0; index < 120; ++index) {
            SCOPED_TRACE(index);
            const QTreeWidgetItem* row = c.Row(index);
            EXPECT_EQ(row->text(0), QString("Page %1, %2").arg(index / 12 + 1).arg(index % 12 + 1));
            EXPECT_EQ(row->text(1), QString("M%1.1").arg(index));
            EXPECT_TRUE(row->text(3).startsWith(QString("/say line 0 of %1.1").arg(index)));
            EXPECT_TRUE(row->text(3).contains(QString("/say line 4 of %1.1").arg(index)));
            // The button's colour as a square beside the label; a byte the palette does not
            // hold leaves the square empty, and says so.
            const int color = before[Colour(static_cast<std::size_t>(index)).offset];
            const QImage swatch = row->icon(1).pixmap(c.list->iconSize()).toImage();
            ASSERT_FALSE(swatch.isNull());
            if (color < kPaletteSize) {
                const PaletteColor& shade = MacroPalette[static_cast<std::size_t>(color)];
                EXPECT_EQ(swatch.pixelColor(swatch.rect().center()),
                          QColor(shade.r, shade.g, shade.b));
                EXPECT_EQ(row->toolTip(1), "");
            } else {
                EXPECT_EQ(swatch.pixelColor(2, 2).alpha(), 0) << "nothing inside";
                EXPECT_EQ(row->toolTip(1), QString("Color %1 is not in the palette").arg(color));
            }
            EXPECT_FALSE(row->data(1, Qt::ForegroundRole).isValid()) << "the list's own colour";
        }
        EXPECT_EQ(c.Row(28)->text(0), "Page 3, 5");
        EXPECT_EQ(c.Row(4)->text(2), "2");
        EXPECT_EQ(c.Row(5)->text(2), "1");
        EXPECT_EQ(c.Row(6)->text(2), "") << "started by no hotkey";
        const QImage red = c.Row(4)->icon(1).pixmap(c.list->iconSize()).toImage();
        EXPECT_EQ(red.pixelColor(red.rect().center()), QColor(248, 0, 0));
        EXPECT_EQ(c.Row(5)->toolTip(1), "Color 200 is not in the palette");
        EXPECT_EQ(c.Current(), 0) << "the macro the editor shows";
        EXPECT_EQ(QApplication::focusWidget(), c.list);
        // Wide enough for a whole first line.
        EXPECT_GE(c.list->header()->sectionSize(3),
                  c.list->fontMetrics().horizontalAdvance(c.Row(0)->text(3).left(59)));
        // In the window's font, and a list that takes whatever room the dialog is given.
        for (QWidget* control : {static_cast<QWidget*>(c.list), static_cast<QWidget*>(c.find),
                                 static_cast<QWidget*>(c.ok)}) {
            EXPECT_EQ(control->font().family(), controls::DesignedFont().family());
            EXPECT_EQ(control->font().pixelSize(), controls::kDesignedPixelSize);
        }
        const QSize listSize = c.list->size();
        box.resize(box.size() + QSize(200, 150));
        QCoreApplication::processEvents();
        EXPECT_EQ(c.list->size(), listSize + QSize(200, 150));
        PressAtFocus({Qt::Key_Escape});
    });
    EXPECT_EQ(modalTitles, QStringList{"Organize Macros"});
    EXPECT_EQ(Probe().Image(), before);
}

// The whole road from the keyboard: Ctrl+M, down to macro 5, Alt+Down, Return, Ctrl+S. The
// file saved differs from the one read in the two macros' bytes and in the hotkey slots that
// started them, compared over every byte of the record.
TEST_F(OrganizeMacrosTest, TwoMacrosSwappedFromTheKeyboardAreSavedWithTheirHotkeys) {
    Organize([](QDialog&, OrganizeControls& c) {
        PressAtFocus({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
        EXPECT_EQ(c.Current(), 4);
        PressAtFocus({Qt::ALT | Qt::Key_Down});
        EXPECT_EQ(c.Current(), 5) << "the selection goes with the macro";
        EXPECT_EQ(c.Row(4)->text(1), "M5.1");
        EXPECT_EQ(c.Row(5)->text(1), "M4.1");
        EXPECT_EQ(c.Row(5)->text(2), "2") << "its hotkeys go with it";
        PressAtFocus({Qt::Key_Return});
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(Status(), "Moved 2 macros; 3 hotkeys follow");
    EXPECT_EQ(ReadBytes(path), before) << "nothing on disk before File > Save";
    for (const int item : {4, 124}) {
        EXPECT_EQ(Probe().MacroItem(item)->text(), "M5.1");
        EXPECT_EQ(Probe().MacroItem(item + 1)->text(), "M4.1");
    }
    EXPECT_EQ(Form().SpinEdit1->Value(), 1) << "macro 1 did not move";
    EXPECT_EQ(Form().Edit6->text(), "M0.1");

    PressAtFocus({Qt::CTRL | Qt::Key_S});
    EXPECT_EQ(ReadBytes(game.File("Bob_alpha.bak")), before);
    Bytes expected = before;
    SwapItems(expected, Macro(4), Macro(5));
    PutCode(expected, 0, StartsMacro(5));
    PutCode(expected, 13, StartsMacro(4));
    PutCode(expected, 14, StartsMacro(5));
    const Bytes saved = ReadBytes(path);
    EXPECT_EQ(saved, expected) << ::testing::PrintToString(
        tarnel::test::ChangedOffsets(saved, expected));
}

// Moved, then saved over a file the game wrote meanwhile: Save anyway makes the move in the
// file as the game left it, so the game's new line of a moved macro moves with it and the
// game's new hotkey that starts it follows it, as for the hotkeys the player saw.
TEST_F(OrganizeMacrosTest, AMoveSavedAnywayTakesTheGamesChangesToTheMovedMacrosAlong) {
    Organize([](QDialog&, OrganizeControls&) {
        PressAtFocus({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
        PressAtFocus({Qt::ALT | Qt::Key_Down, Qt::Key_Return});
    });
    Bytes theirs = before;
    PutText(theirs, Line(4, 2), "/say the game's");
    PutCode(theirs, 30, StartsMacro(4));
    tarnel::test::WriteBytes(path, theirs);

    PressAtFocus({Qt::CTRL | Qt::Key_S});
    EXPECT_EQ(questions.size(), 1) << "asked before writing over the game's changes";
    Bytes expected = theirs;
    SwapItems(expected, Macro(4), Macro(5));
    PutCode(expected, 0, StartsMacro(5));
    PutCode(expected, 13, StartsMacro(4));
    PutCode(expected, 14, StartsMacro(5));
    PutCode(expected, 30, StartsMacro(5));
    const Bytes saved = ReadBytes(path);
    EXPECT_EQ(saved, expected) << ::testing::PrintToString(
        tarnel::test::ChangedOffsets(saved, expected));
    EXPECT_EQ(Probe().Image(), saved);
}

// A macro onto another by number, then a page onto another page as a block: one step, twelve
// swaps, each macro on the same button of the other page.
TEST_F(OrganizeMacrosTest, SwapWithTakesAMacroNumberOrAPageNumber) {
    Organize([this](QDialog&, OrganizeControls& c) {
        swapWith = "120";
        PressAtFocus({Qt::ALT | Qt::Key_S});
        EXPECT_EQ(c.Current(), 119);
        EXPECT_EQ(c.Row(0)->text(1), "M119.1");
        c.list->setCurrentItem(c.Page(0));
        swapWith = "3";
        PressAtFocus({Qt::ALT | Qt::Key_S});
        EXPECT_EQ(c.list->currentItem(), c.Page(2));
        EXPECT_EQ(c.Row(24)->text(1), "M119.1");
        EXPECT_EQ(c.Row(25)->text(1), "M1.1");
        EXPECT_EQ(c.Row(0)->text(1), "M24.1");
        c.ok->click();
    });
    EXPECT_EQ(modalTitles, (QStringList{"Organize Macros", "Swap with", "Swap with"}));
    Bytes expected = before;
    SwapItems(expected, Macro(0), Macro(119));
    for (std::size_t button = 0; button < 12; ++button) {
        SwapItems(expected, Macro(button), Macro(24 + button));
    }
    PutCode(expected, 0, StartsMacro(28));   // macro 4 went to page 3
    PutCode(expected, 13, StartsMacro(29));  // and macro 5
    PutCode(expected, 14, StartsMacro(28));
    PutCode(expected, 21, StartsMacro(6));   // macro 30 came to page 1
    PutCode(expected, 22, StartsMacro(24));  // macro 120 to page 3 by way of page 1
    EXPECT_EQ(Probe().Image(), expected);
    EXPECT_EQ(Status(), "Moved 25 macros; 5 hotkeys follow");
}

TEST_F(OrganizeMacrosTest, FindShowsOnlyTheMacrosHoldingTheTextWhateverItsCase) {
    const struct {
        const char* text;
        std::vector<int> shown;
    } cases[] = {
        {"m11", {11, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119}},
        {"OF 17.1", {17}},
        {"LINE 4 OF 9.", {9}},
        {"not there", {}},
        {"", {}},
    };
    Organize([&cases](QDialog& box, OrganizeControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_F});
        EXPECT_EQ(QApplication::focusWidget(), c.find);
        for (const auto& one : cases) {
            SCOPED_TRACE(one.text);
            c.find->clear();
            QTest::keyClicks(c.find, one.text);
            std::vector<int> shown = one.shown;
            if (std::string(one.text).empty()) {
                shown.resize(120);
                std::iota(shown.begin(), shown.end(), 0);
            }
            EXPECT_EQ(c.Shown(), shown);
            std::set<int> pages;
            for (const int index : shown) {
                pages.insert(index / 12);
            }
            for (int page = 0; page < 10; ++page) {
                EXPECT_EQ(c.Page(page)->isHidden(), !pages.contains(page)) << page;
            }
            // Each text finds none of the macro chosen before it.
            if (!shown.empty() && !std::string(one.text).empty()) {
                EXPECT_EQ(c.Current(), shown.front()) << "the first found is chosen";
            }
        }
        QTest::keyClicks(c.find, "m11");
        PressAtFocus({Qt::Key_Escape});
        EXPECT_EQ(c.find->text(), "") << "Escape clears the text";
        EXPECT_EQ(c.Shown().size(), 120u);
        EXPECT_TRUE(box.isVisible()) << "and closes nothing";
        PressAtFocus({Qt::Key_Escape});
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(Probe().Image(), before);
}

// Move Up and Move Down are there where the row has a neighbour that way, a macro's or a page's;
// their keys do nothing where the button is off.
TEST_F(OrganizeMacrosTest, MoveButtonsAreOnOnlyWhereTheRowHasANeighbourThatWay) {
    Organize([](QDialog&, OrganizeControls& c) {
        const struct {
            const char* what;
            QTreeWidgetItem* row;
            bool up, down;
        } cases[] = {
            {"macro 1", c.Row(0), false, true},    {"macro 2", c.Row(1), true, true},
            {"macro 13", c.Row(12), true, true},   {"macro 60", c.Row(59), true, true},
            {"macro 119", c.Row(118), true, true}, {"macro 120", c.Row(119), true, false},
            {"page 1", c.Page(0), false, true},    {"page 5", c.Page(4), true, true},
            {"page 10", c.Page(9), true, false},
        };
        for (const auto& one : cases) {
            SCOPED_TRACE(one.what);
            c.list->setCurrentItem(one.row);
            EXPECT_EQ(c.up->isEnabled(), one.up);
            EXPECT_EQ(c.down->isEnabled(), one.down);
        }
        for (const auto& one : cases) {
            if (!one.up || !one.down) {
                SCOPED_TRACE(one.what);
                c.list->setCurrentItem(one.row);
                PressAtFocus({Qt::ALT | (one.up ? Qt::Key_Down : Qt::Key_Up)});
                EXPECT_EQ(c.list->currentItem(), one.row);
                EXPECT_EQ(c.Shown().size(), 120u);
                for (int index : {0, 11, 108, 119}) {
                    EXPECT_EQ(c.Row(index)->text(1), QString("M%1.1").arg(index));
                }
            }
        }
        c.ok->click();
    });
    EXPECT_EQ(Probe().Image(), before);
}

// The place column holds its widest caption, a moved macro's slanted one included, also while
// Find leaves only narrower ones in sight: as wide as the text, its margins and the indentation,
// and in what is drawn a margin of ground between each caption's ink and the column's edge.
TEST_F(OrganizeMacrosTest, ThePlaceColumnHoldsEveryCaptionWhateverFindShows) {
    Organize([](QDialog&, OrganizeControls& c) {
        c.list->setCurrentItem(c.Row(11));
        PressAtFocus({Qt::ALT | Qt::Key_Up});
        ASSERT_TRUE(c.Row(11)->font(0).italic()) << "Page 1, 12 holds a moved macro";
        QFont slanted = c.list->font();
        slanted.setItalic(true);
        int widest = 0;
        for (const QFont& font : {c.list->font(), slanted}) {
            const QFontMetrics metrics(font);
            for (int index = 0; index < 120; ++index) {
                const QString place = c.Row(index)->text(0);
                widest = std::max({widest, metrics.horizontalAdvance(place),
                                   metrics.boundingRect(place).right() + 1});
            }
        }
        const int margin =
            c.list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, c.list) + 1;
        const struct {
            const char* find;
            std::vector<int> rows;  // rows whose drawn caption is measured
        } cases[] = {
            {"", {9, 10, 11, 0}}, {"M9.1", {9}},                     // Page 1, 10
            {"M10.1", {11}},                                         // Page 1, 12, slanted
            {"M1", {10, 11, 1}},  {"line 0 of 11", {10, 110, 111}},  // down to Page 10, 12
        };
        for (const auto& one : cases) {
            SCOPED_TRACE(one.find);
            c.find->setText(one.find);
            c.list->setCurrentItem(c.Page(0));
            QCoreApplication::processEvents();
            const int column = c.list->header()->sectionSize(0);
            EXPECT_GE(column, c.list->indentation() + widest + 2 * margin);
            const int right = c.list->header()->sectionViewportPosition(0) + column - 1;
            for (const int index : one.rows) {
                SCOPED_TRACE(c.Row(index)->text(0).toStdString());
                ASSERT_FALSE(c.Row(index)->isHidden());
                c.list->scrollToItem(c.Row(index));
                QCoreApplication::processEvents();
                const QImage drawn = c.list->viewport()->grab().toImage();
                const QRect row = c.list->visualItemRect(c.Row(index));
                const QColor ground = drawn.pixelColor(right, row.center().y());
                int inked = 0;
                for (int y = row.top(); y <= row.bottom(); ++y) {
                    for (int x = right - margin + 1; x <= right; ++x) {
                        inked += drawn.pixelColor(x, y) != ground ? 1 : 0;
                    }
                }
                EXPECT_EQ(inked, 0) << "ink within " << margin << " pixels of the edge";
            }
        }
        c.cancel->click();
    });
}

TEST_F(OrganizeMacrosTest, CancelLeavesTheCharacterAsItWas) {
    const QString status = Status();
    Organize([this](QDialog&, OrganizeControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_Down, Qt::ALT | Qt::Key_Down});
        swapWith = "77";
        PressAtFocus({Qt::ALT | Qt::Key_S});
        c.list->setCurrentItem(c.Page(4));
        PressAtFocus({Qt::ALT | Qt::Key_Up});
        EXPECT_EQ(c.Row(36)->text(1), "M48.1");
        c.cancel->click();
    });
    EXPECT_EQ(Probe().Image(), before);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Probe().MacroItem(2)->text(), "M2.1");
    EXPECT_EQ(Form().SpinEdit1->Value(), 1);
    EXPECT_EQ(Form().Edit6->text(), "M0.1");
}

// With no move pending, Return or a double-click on a macro shows it in the editor.
TEST_F(OrganizeMacrosTest, ChoosingAMacroWithNoMovePendingShowsIt) {
    Organize([](QDialog&, OrganizeControls&) {
        PressAtFocus({Qt::ALT | Qt::Key_F});
        QTest::keyClicks(QApplication::focusWidget(), "line 2 of 28.");
        PressAtFocus({Qt::Key_Return, Qt::Key_Return});
    });
    EXPECT_EQ(Form().SpinEdit1->Value(), 29);
    EXPECT_EQ(Form().Edit6->text(), "M28.1");

    Organize([](QDialog&, OrganizeControls& c) {
        EXPECT_EQ(c.Current(), 28);
        QTreeWidgetItem* row = c.Row(100);
        c.list->scrollToItem(row);
        QCoreApplication::processEvents();  // the view lays its rows out anew first
        // A double click as the system delivers one: a click, then the second press.
        const QPoint at = c.list->visualItemRect(row).center();
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, c.list->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(c.list->viewport(), &twice);
    });
    EXPECT_EQ(Form().SpinEdit1->Value(), 101);
    EXPECT_EQ(Form().Edit1->text(), "/say line 0 of 100.1");

    // With a move pending, Return is OK.
    Organize([](QDialog&, OrganizeControls& c) {
        PressAtFocus({Qt::ALT | Qt::Key_Up, Qt::Key_Return});
        EXPECT_EQ(c.Current(), 99);
    });
    EXPECT_EQ(Status(), "Moved 2 macros; no hotkeys follow");
    EXPECT_EQ(Form().SpinEdit1->Value(), 100) << "macro 101 shown at its new number";
    EXPECT_EQ(Form().Edit6->text(), "M100.1");
    EXPECT_EQ(Probe().Image(), Moved(before, {{99, 100}}));
}

// Typing in the macro fields that Keep Macro has not stored yet stays with the macro it was
// typed for: the editor shows that macro at its new number, the typing still in its fields. A
// move of more than one place, or of its page, takes it where no single exchange would.
TEST_F(OrganizeMacrosTest, UnkeptEditsGoWithTheirMacro) {
    const auto down = [](int times) {
        for (int i = 0; i < times; ++i) {
            PressAtFocus({Qt::ALT | Qt::Key_Down});
        }
    };
    const auto concat = [](MacroSwaps a, const MacroSwaps& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const MacroSwaps threeDown = {{4, 5}, {5, 6}, {6, 7}};
    const struct {
        const char* what;
        std::function<void(OrganizeControls& c)> move;
        MacroSwaps swaps;
        int number;  // where the editor finds macro 5
    } cases[] = {
        {"one place down", [&](OrganizeControls&) { down(1); }, {{4, 5}}, 6},
        {"three places down", [&](OrganizeControls&) { down(3); }, threeDown, 8},
        {"its page two pages down",
         [&](OrganizeControls& c) {
             c.list->setCurrentItem(c.Page(0));
             down(2);
         },
         concat(PageSwaps(0, 1), PageSwaps(1, 2)), 29},
        {"three places down, then its page one down",
         [&](OrganizeControls& c) {
             down(3);
             c.list->setCurrentItem(c.Page(0));
             down(1);
         },
         concat(threeDown, PageSwaps(0, 1)), 20},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        Form().Close1->trigger();
        Open("Bob_alpha.opt");
        Form().SpinEdit1->SetValue(5);
        Form().Edit6->setText("typed");
        Form().Edit2->setText("/say typed");
        Organize([&one](QDialog&, OrganizeControls& c) {
            EXPECT_EQ(c.Current(), 4);
            one.move(c);
            c.ok->click();
        });
        const Bytes moved = Moved(before, one.swaps);
        ASSERT_EQ(Probe().Image(), moved) << "the typing is not kept by the move";
        const int index = one.number - 1;
        ASSERT_EQ(Probe().Opts()->GetMacro(index).Label, "M4.1") << "the moves are the case's";
        EXPECT_EQ(Form().SpinEdit1->Value(), one.number);
        EXPECT_EQ(Form().Edit6->text(), "typed");
        EXPECT_EQ(Form().Edit1->text(), "/say line 0 of 4.1");
        EXPECT_EQ(Form().Edit2->text(), "/say typed");
        EXPECT_EQ(Form().Edit6->palette().color(QPalette::Text), QColor(248, 0, 0));

        Form().KeepMacro->trigger();
        const TMacro kept = Probe().Opts()->GetMacro(index);
        EXPECT_EQ(kept.Label, "typed");
        EXPECT_EQ(kept.Lines[0], "/say line 0 of 4.1");
        EXPECT_EQ(kept.Lines[1], "/say typed");
        EXPECT_EQ(kept.Color, 13);
        std::vector<std::size_t> outside = tarnel::test::ChangedOffsets(moved, Probe().Image());
        std::erase_if(outside, [index](std::size_t offset) {
            return offset >= Macro(index).offset && offset < Macro(index).end();
        });
        EXPECT_TRUE(outside.empty()) << "Keep Macro wrote outside macro " << index << ", at "
                                     << ::testing::PrintToString(outside);
    }
}

bool InSight(const QTreeWidget& list, const QTreeWidgetItem& item) {
    return list.viewport()->rect().contains(list.visualItemRect(&item));
}

// Where in the target's row the pointer lets go.
enum class Over { Middle, TopEdge, BottomEdge };

// Drags a row onto another as the player does, and returns whether the drop was taken: a click
// on the row chooses it, and the drag carries what the list gives for it. While the target is
// out of sight the pointer is held at the list's edge toward it, until the list has scrolled
// it into sight. (Qt's offscreen platform runs no drag of its own, so the events a drag
// delivers are sent here.)
bool DragOnto(QTreeWidget* list, QTreeWidgetItem* dragged, QTreeWidgetItem* target,
              Over over = Over::Middle) {
    list->scrollToItem(dragged);
    const QPoint start = list->visualItemRect(dragged).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, start);
    const std::unique_ptr<QMimeData> data(
        list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    const auto send = [&](QDropEvent&& event) {
        QApplication::sendEvent(list->viewport(), &event);
        return event.isAccepted();
    };
    if (!send(QDragEnterEvent(start, Qt::CopyAction, data.get(), Qt::LeftButton, {}))) {
        return false;
    }
    if (!InSight(*list, *target)) {
        const bool below = list->visualItemRect(target).top() > 0;
        const QPoint edge(start.x(), below ? list->viewport()->height() - 2 : 1);
        send(QDragMoveEvent(edge, Qt::CopyAction, data.get(), Qt::LeftButton, {}));
        if (!QTest::qWaitFor([&] { return InSight(*list, *target); })) {
            ADD_FAILURE() << "the list did not scroll to the row";
            return false;
        }
    }
    const QRect row = list->visualItemRect(target);
    const QPoint at(row.center().x(), over == Over::TopEdge      ? row.top() + 1
                                      : over == Over::BottomEdge ? row.bottom() - 1
                                                                 : row.center().y());
    return send(QDragMoveEvent(at, Qt::CopyAction, data.get(), Qt::LeftButton, {})) &&
           send(QDropEvent(at, Qt::CopyAction, data.get(), Qt::LeftButton, {}));
}

// A macro dropped on another swaps the two and no other, the first and the last macro too; a
// page dropped on another page swaps the two pages.
TEST_F(OrganizeMacrosTest, AMacroDroppedOnAnotherAndAPageOnAnotherPageSwap) {
    const MacroSwaps drops = {{3, 40}, {0, 30}, {119, 1}};
    Organize([&drops](QDialog&, OrganizeControls& c) {
        std::vector<int> held(120);  // the macro each row holds, as the drops left it
        std::iota(held.begin(), held.end(), 0);
        for (const auto& [from, onto] : drops) {
            SCOPED_TRACE(::testing::Message() << "macro " << from + 1 << " onto " << onto + 1);
            EXPECT_TRUE(
                DragOnto(c.list, c.Row(static_cast<int>(from)), c.Row(static_cast<int>(onto))));
            std::swap(held[from], held[onto]);
            std::vector<std::string> labels;
            std::vector<std::string> expected;
            for (int index = 0; index < 120; ++index) {
                labels.push_back(c.Row(index)->text(1).toStdString());
                expected.push_back("M" + std::to_string(held[static_cast<std::size_t>(index)]) +
                                   ".1");
            }
            EXPECT_EQ(labels, expected);
            EXPECT_EQ(c.Current(), static_cast<int>(onto));
        }
        // Onto any row of the other page.
        EXPECT_TRUE(DragOnto(c.list, c.Page(9), c.Row(14)));
        EXPECT_EQ(c.Row(12)->text(1), "M108.1");
        EXPECT_EQ(c.Row(119)->text(1), "M23.1");
        EXPECT_EQ(c.Row(1)->text(1), "M119.1") << "page 1 stays";
        EXPECT_EQ(c.list->topLevelItemCount(), 10) << "the view moved no row itself";
        EXPECT_EQ(c.Page(1)->childCount(), 12);
        c.ok->click();
    });
    MacroSwaps swaps = drops;
    for (const auto& swap : PageSwaps(1, 9)) {
        swaps.push_back(swap);
    }
    EXPECT_EQ(Probe().Image(), Moved(before, swaps));
    EXPECT_EQ(Status(), "Moved 29 macros; 2 hotkeys follow");
}

// A row out of sight is reached by holding the dragged macro at the list's edge, down and up,
// and taken wherever in its row the macro is let go.
TEST_F(OrganizeMacrosTest, AMacroDraggedToTheListsEdgeScrollsToARowOutOfSight) {
    const struct {
        const char* what;
        std::size_t from;
        std::size_t onto;
        Over over;
    } cases[] = {
        {"page 1 onto page 9", 0, 100, Over::Middle},
        {"back up onto page 1, near the row's top", 100, 2, Over::TopEdge},
        {"down onto page 5, near the row's bottom", 2, 50, Over::BottomEdge},
    };
    std::vector<std::pair<std::size_t, std::size_t>> swaps;
    Organize([&](QDialog&, OrganizeControls& c) {
        std::vector<int> held(120);
        std::iota(held.begin(), held.end(), 0);
        for (const auto& one : cases) {
            SCOPED_TRACE(one.what);
            QTreeWidgetItem* dragged = c.Row(static_cast<int>(one.from));
            QTreeWidgetItem* target = c.Row(static_cast<int>(one.onto));
            c.list->scrollToItem(dragged);
            ASSERT_FALSE(InSight(*c.list, *target)) << "the case needs the list to scroll";
            EXPECT_TRUE(DragOnto(c.list, dragged, target, one.over));
            std::swap(held[one.from], held[one.onto]);
            swaps.emplace_back(one.from, one.onto);
            EXPECT_EQ(target->text(1), QString("M%1.1").arg(held[one.onto]));
            EXPECT_EQ(dragged->text(1), QString("M%1.1").arg(held[one.from]));
            EXPECT_EQ(c.Current(), static_cast<int>(one.onto));
        }
        c.ok->click();
    });
    EXPECT_EQ(Probe().Image(), Moved(before, swaps));
}

}  // namespace
}  // namespace tarnel::ui::test
