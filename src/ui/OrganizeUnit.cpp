/*
 * Lets the player try out a new order of macros before anything is applied. The constructor copies
 * what each macro shows into rows_, which keeps the order from before any move, while order_ tells
 * which of those macros each place now holds. Buttons, shortcuts, the number prompt and drops all
 * end the same way: a swap in order_, then ShowAll to redraw, then Select on the place the moved
 * row went to. The tree's items stay for the life of the dialog and only their contents change, so
 * the index stored in an item names a place, not a macro.
 */
#include "ui/OrganizeUnit.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <utility>

#include "controls/DesignedFont.h"
#include "controls/ExceptionGuard.h"
#include "controls/Modal.h"
#include "ui/Codec.h"
#include "ui/ColorMenu.h"
#include "ui/MacroList.h"
#include "ui/Palette.h"
#include "ui_OrganizeUnit.h"

namespace tarnel::ui {

namespace {

constexpr int kPageSize = TMacroOrder::kPageSize;
constexpr int kColumnPlace = 0;
constexpr int kColumnLabel = 1;
constexpr int kColumnHotKeys = 2;
constexpr int kColumnLines = 3;

// Gives -1 for a page's row, which is how callers tell it from a macro's row.
int IndexOf(const QTreeWidgetItem& item) {
    return item.data(0, TMacroList::kIndexRole).toInt();
}
// Set on both kinds of row, so a macro's row can also stand for its page, as Drop needs.
int PageOf(const QTreeWidgetItem& item) {
    return item.data(0, TMacroList::kPageRole).toInt();
}

// Room for the widest place in the list's font, upright and slanted (a slanted caption's ink
// reaches past its advance), beside a macro row's indentation, with the style's text margin on
// each side and a space to spare.
int PlaceColumnWidth(const QTreeWidget& list) {
    // ShowRow slants the place of a moved macro, so both styles are measured here.
    QFont slanted = list.font();
    slanted.setItalic(true);
    int widest = 0;
    for (const QFont& font : {list.font(), slanted}) {
        const QFontMetrics metrics(font);
        for (int index = 0; index < TTarnels::kMacroCount; ++index) {
            const QString place = TOrganizeBox::Place(index);
            // QRect::right() is the last pixel inside the rectangle, hence the 1 added to make it
            // a width.
            widest = std::max({widest, metrics.horizontalAdvance(place),
                               metrics.boundingRect(place).right() + 1});
        }
    }
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.indentation() + widest + 2 * margin + list.fontMetrics().horizontalAdvance(' ');
}

}  // namespace

TOrganizeBox::TOrganizeBox(const TTarnels& opts, int shownIndex, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TOrganizeBox>()) {
    ui_->setupUi(this);
    setFont(controls::DesignedFont());
    const QFontMetrics metrics(font());
    // A square as tall as the text, so that the rows keep their height.
    const int swatchSide = metrics.height() - 2;
    ui_->MacroList->setIconSize(QSize(swatchSide, swatchSide));
    for (int index = 0; index < TTarnels::kMacroCount; ++index) {
        const TMacro macro = opts.GetMacro(index);
        // Filled by the macro's original index and not reordered later; moves change order_ alone.
        Row& row = rows_[index];
        row.Label = FromAnsi(macro.Label);
        QStringList lines;
        for (const std::string& line : macro.Lines) {
            lines << FromAnsi(line);
        }
        // Joined before the empty lines at the end are dropped, so the tooltip and the find field
        // work on the full text. An empty line between two filled ones stays in both texts.
        row.AllLines = lines.join('\n');
        // Lines left empty at the end say nothing in one line of text.
        while (!lines.isEmpty() && lines.constLast().isEmpty()) {
            lines.removeLast();
        }
        row.Lines = lines.join(QStringLiteral("  |  "));
        row.Color = macro.Color;
        const QPixmap swatch = MacroColorSwatch(row.Color, swatchSide, devicePixelRatioF());
        // The same square on the chosen row: the style would tint it with the highlight.
        row.Swatch.addPixmap(swatch, QIcon::Normal);
        row.Swatch.addPixmap(swatch, QIcon::Selected);
        // Counted for the macro's original index, so the number travels with the macro when it is
        // moved.
        row.HotKeys = HotKeysStarting(opts, index);
    }
    // Fill draws every row through ShowAll, so rows_ must be complete by now.
    Fill();

    TMacroList* list = ui_->MacroList;
    list->Dropped = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        Drop(dragged, target);
    };
    connect(ui_->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    controls::GuardedConnect(ui_->MoveUpButton, &QPushButton::clicked, this,
                             [this] { MoveBy(-1); });
    controls::GuardedConnect(ui_->MoveDownButton, &QPushButton::clicked, this,
                             [this] { MoveBy(1); });
    controls::GuardedConnect(ui_->SwapButton, &QPushButton::clicked, this, [this] { SwapClick(); });
    for (const auto& [key, button] : {std::pair{Qt::ALT | Qt::Key_Up, ui_->MoveUpButton},
                                      std::pair{Qt::ALT | Qt::Key_Down, ui_->MoveDownButton}}) {
        // Going through the button's click means the key does nothing while UpdateButtons has the
        // button disabled, for instance Alt+Up on the first macro.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    controls::GuardedConnect(ui_->FindEdit, &QLineEdit::textChanged, this, [this] { ApplyFind(); });
    controls::GuardedConnect(list, &QTreeWidget::itemActivated, this,
                             [this](QTreeWidgetItem* item) { Activated(item); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    // The filter sees Escape and Return before the field and the dialog act on them.
    ui_->FindEdit->installEventFilter(this);

    // Wide enough for a full first line, and for about two pages of rows.
    QHeaderView* header = list->header();
    header->setStretchLastSection(true);
    // Sized to the rows in sight, the place column narrowed with Find until a caption touched
    // its edge; one width for every caption keeps it still.
    header->resizeSection(kColumnPlace,
                          std::max(PlaceColumnWidth(*list), header->sectionSizeHint(kColumnPlace)));
    header->setSectionResizeMode(kColumnLabel, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kColumnHotKeys, QHeaderView::ResizeToContents);
    const int lineWidth = metrics.horizontalAdvance(QString(TMacro::kLineCapacity, 'n'));
    list->setMinimumWidth(lineWidth / 2);
    list->setMinimumHeight(metrics.height() * 8);
    resize(metrics.horizontalAdvance(QStringLiteral("Page 10, 12  WWWWWWW  Hotkeys  ")) +
               lineWidth + metrics.horizontalAdvance(QStringLiteral("Swap with...")) + 80,
           metrics.height() * 30);

    // An index out of range falls back to the first macro: 119 is kept, while -1 and 120 both
    // choose row 0.
    Select(macroItems_.at(shownIndex >= 0 && shownIndex < TTarnels::kMacroCount ? shownIndex : 0));
    list->setFocus();
}

TOrganizeBox::~TOrganizeBox() = default;

void TOrganizeBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // In the middle once the list has its size, with its page's row in sight above it where
    // there is room.
    ui_->MacroList->scrollToItem(Selected(), QAbstractItemView::PositionAtCenter);
}

// Pages and buttons count from 1 for the player, from 0 in the code. With 12 macros to a page,
// index 119 gives 119 / 12 + 1 = 10 and 119 % 12 + 1 = 12, so "Page 10, 12".
QString TOrganizeBox::Place(int index) {
    return QString("Page %1, %2").arg(index / kPageSize + 1).arg(index % kPageSize + 1);
}

// Runs once, from the constructor. The tree owns the items through their parents; macroItems_ and
// pageItems_ only point at them, so removing an item from the tree would leave a dangling pointer
// there.
void TOrganizeBox::Fill() {
    TMacroList* list = ui_->MacroList;
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    QFont bold = font();
    bold.setBold(true);
    for (int page = 0; page < TMacroOrder::kPageCount; ++page) {
        auto* pageItem = new QTreeWidgetItem(list);
        pageItem->setText(kColumnPlace, QString("Page %1").arg(page + 1));
        // No macro has index -1, so this marks the row as a page for IndexOf.
        pageItem->setData(0, TMacroList::kIndexRole, -1);
        pageItem->setData(0, TMacroList::kPageRole, page);
        pageItem->setFont(kColumnPlace, bold);
        pageItem->setFlags(flags);
        pageItems_[page] = pageItem;
        for (int button = 0; button < kPageSize; ++button) {
            // The reverse of the division in Place: page 2, button 4 is 2 * 12 + 4 = 28, shown as
            // "Page 3, 5".
            const int index = page * kPageSize + button;
            auto* item = new QTreeWidgetItem(pageItem);
            item->setData(0, TMacroList::kIndexRole, index);
            item->setData(0, TMacroList::kPageRole, page);
            item->setText(kColumnPlace, Place(index));
            // Bold as on the game's button, but in the list's own colours: some of the buttons'
            // colours would not read on the list, so the colour shows as a swatch beside it.
            item->setFont(kColumnLabel, bold);
            item->setTextAlignment(kColumnHotKeys, Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(flags);
            macroItems_[index] = item;
        }
    }
    list->expandAll();
    ShowAll();
}

// Here index is a place in the list. Every text, icon and tooltip is set even when empty, because
// the item may still show the macro that was here before.
void TOrganizeBox::ShowRow(int index) {
    QTreeWidgetItem* item = macroItems_[index];
    // After a swap of places 0 and 13, At(0) is 13: the first row shows the label and lines of
    // macro 13, and its tooltip reads "Was Page 2, 2".
    const Row& row = rows_[order_.At(index)];
    item->setText(kColumnLabel, row.Label);
    item->setIcon(kColumnLabel, row.Swatch);
    item->setToolTip(kColumnLabel, row.Color < kPaletteSize
                                       ? QString()
                                       : QString("Color %1 is not in the palette").arg(row.Color));
    item->setText(kColumnHotKeys, row.HotKeys > 0 ? QString::number(row.HotKeys) : QString());
    item->setText(kColumnLines, row.Lines);
    item->setToolTip(kColumnLines, row.AllLines);
    // A row that holds another macro than before says so, and where that macro came from.
    const bool moved = order_.At(index) != index;
    QFont place = font();
    place.setItalic(moved);
    item->setFont(kColumnPlace, place);
    item->setToolTip(kColumnPlace, moved ? "Was " + Place(order_.At(index)) : QString());
}

// Redraws all places rather than the two that changed, since a page swap touches two whole pages.
void TOrganizeBox::ShowAll() {
    for (int index = 0; index < TTarnels::kMacroCount; ++index) {
        ShowRow(index);
    }
    const int moved = order_.MovedCount();
    ui_->PendingLabel->setText(moved == 0 ? QString()
                                          : QString("%1 macros move when you press OK").arg(moved));
    // A move can put a matching macro in a hidden row, or another one in a visible row, so the
    // filter has to run again after each redraw.
    ApplyFind();
    // Called directly because the current item may be the same as before, and then
    // currentItemChanged does not fire.
    UpdateButtons();
}

// An empty field matches every macro. The lines are searched in AllLines, not in Lines, so the
// bars that separate them on screen are not found as text.
bool TOrganizeBox::Matches(const Row& row) const {
    const QString text = ui_->FindEdit->text();
    return text.isEmpty() || row.Label.contains(text, Qt::CaseInsensitive) ||
           row.AllLines.contains(text, Qt::CaseInsensitive);
}

void TOrganizeBox::ApplyFind() {
    for (int page = 0; page < TMacroOrder::kPageCount; ++page) {
        bool any = false;
        for (int button = 0; button < kPageSize; ++button) {
            const int index = page * kPageSize + button;
            // Tests the macro now held at this place, not the one that began there.
            const bool match = Matches(rows_[order_.At(index)]);
            macroItems_[index]->setHidden(!match);
            any = any || match;
        }
        // A page's row stays only while at least one of its macros does.
        pageItems_[page]->setHidden(!any);
    }
    QTreeWidgetItem* current = Selected();
    // A current row that is still visible is kept, so typing on does not throw the player back to
    // the top.
    if (current == nullptr || current->isHidden()) {
        // The first macro found, so that the keys work on it at once.
        for (QTreeWidgetItem* item : macroItems_) {
            if (!item->isHidden()) {
                Select(item);
                break;
            }
        }
    }
}

QTreeWidgetItem* TOrganizeBox::Selected() const {
    return ui_->MacroList->currentItem();
}

// Once the constructor has connected currentItemChanged, a change of row here also refreshes the
// buttons through UpdateButtons.
void TOrganizeBox::Select(QTreeWidgetItem* item) {
    ui_->MacroList->setCurrentItem(item);
    ui_->MacroList->scrollToItem(item);
}

void TOrganizeBox::UpdateButtons() {
    const QTreeWidgetItem* item = Selected();
    const int index = item != nullptr ? IndexOf(*item) : -1;
    const int page = item != nullptr ? PageOf(*item) : -1;
    // The limit depends on the kind of row: a macro moves within 0 to 119, a page within 0 to 9.
    const int last = index >= 0 ? TTarnels::kMacroCount - 1 : TMacroOrder::kPageCount - 1;
    const int at = index >= 0 ? index : page;
    ui_->MoveUpButton->setEnabled(item != nullptr && at > 0);
    ui_->MoveDownButton->setEnabled(item != nullptr && at < last);
    ui_->SwapButton->setEnabled(item != nullptr);
}

// Macros move across page borders: index 11 with step 1 goes to 12, the first place of Page 2. The
// macro that was there takes place 11. At either end of the list nothing happens.
void TOrganizeBox::MoveBy(int step) {
    QTreeWidgetItem* item = Selected();
    if (item == nullptr) {
        return;
    }
    const int index = IndexOf(*item);
    if (index >= 0) {
        const int to = index + step;
        if (to < 0 || to >= TTarnels::kMacroCount) {
            return;
        }
        order_.Swap(index, to);
        ShowAll();
        // Must follow ShowAll. With a find text typed in, the place just left may now hold a macro
        // that does not match, and ApplyFind then jumps to the first match; this brings the choice
        // back to the moved macro.
        Select(macroItems_[to]);
    } else {
        const int to = PageOf(*item) + step;
        if (to < 0 || to >= TMacroOrder::kPageCount) {
            return;
        }
        // All macros of the two pages trade places, each keeping its position within the page.
        order_.SwapPages(PageOf(*item), to);
        ShowAll();
        Select(pageItems_[to]);
    }
}

void TOrganizeBox::SwapClick() {
    QTreeWidgetItem* item = Selected();
    if (item == nullptr) {
        return;
    }
    const int index = IndexOf(*item);
    const int page = PageOf(*item);
    QInputDialog ask(this);
    ask.setWindowTitle("Swap with");
    ask.setInputMode(QInputDialog::IntInput);
    if (index >= 0) {
        ask.setLabelText(QString("Swap %1 (%2) with macro number (1 to %3):")
                             .arg(Place(index), rows_[order_.At(index)].Label)
                             .arg(TTarnels::kMacroCount));
        // The number runs through all pages, counted from 1, and starts at the row's own: index 28
        // offers 29.
        ask.setIntRange(1, TTarnels::kMacroCount);
        ask.setIntValue(index + 1);
    } else {
        ask.setLabelText(QString("Swap Page %1 with page (1 to %2):")
                             .arg(page + 1)
                             .arg(TMacroOrder::kPageCount));
        ask.setIntRange(1, TMacroOrder::kPageCount);
        ask.setIntValue(page + 1);
    }
    // Cancelling leaves order_ untouched.
    if (controls::RunModal(ask) != QDialog::Accepted) {
        return;
    }
    // Back to counting from 0, so an answer of 1 means index 0, or page 0 for a page's row.
    const int to = ask.intValue() - 1;
    if (index >= 0) {
        order_.Swap(index, to);
        ShowAll();
        Select(macroItems_.at(to));
    } else {
        order_.SwapPages(page, to);
        ShowAll();
        Select(pageItems_.at(to));
    }
}

// Both items are rows of the tree and stay where they are; only order_ changes. A macro dropped on
// a macro swaps with it, and a macro dropped on a page's row matches neither branch, so nothing
// moves.
void TOrganizeBox::Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    const int from = IndexOf(*dragged);
    const int onto = IndexOf(*target);
    if (from >= 0 && onto >= 0) {
        order_.Swap(from, onto);
        ShowAll();
        Select(macroItems_[onto]);
    } else if (from < 0) {
        // A page dropped on any row of another page takes that page's place.
        order_.SwapPages(PageOf(*dragged), PageOf(*target));
        ShowAll();
        Select(pageItems_[PageOf(*target)]);
    }
}

// Only a macro's row counts, and only while nothing has moved. That condition also lets the place
// be stored as the macro's index, since the two are equal until a swap.
void TOrganizeBox::Activated(QTreeWidgetItem* item) {
    if (item == nullptr || IndexOf(*item) < 0 || order_.MovedCount() != 0) {
        return;
    }
    // Set before accept, so that ChosenMacro is ready for whoever reacts to the dialog closing.
    chosen_ = IndexOf(*item);
    accept();
}

bool TOrganizeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->FindEdit && event->type() == QEvent::KeyPress) {
        // The event type was checked just above, which is what makes this cast valid.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape clears what is typed before it closes the dialog.
        if (key == Qt::Key_Escape && !ui_->FindEdit->text().isEmpty()) {
            ui_->FindEdit->clear();
            // Returning true ends the event here. A second Escape finds the field empty, passes
            // through and closes the dialog.
            return true;
        }
        // Return takes the player to what was found rather than closing the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui_->MacroList->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarnel::ui
