#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include <array>
#include <memory>
#include <optional>

#include "model/MacroOrder.h"
#include "model/Tarnels.h"

class QTreeWidgetItem;

namespace Ui {
class TOrganizeBox;
}

namespace tarnel::ui {

// Edit > Organize Macros: all 120 macros under their pages, a find field that narrows the list
// to the macros holding a text, and moves (Move Up and Move Down, Alt+Up and Alt+Down, a swap
// with a number, a drag onto another macro, or a page's row onto another page's) that are only
// tried out here: Order gives them to whoever applies them to the character after OK.
class TOrganizeBox : public QDialog {
    Q_OBJECT

  public:
    // Reads the macros and hotkeys of opts once; shownIndex (0 to 119) is the macro chosen at
    // start, the one the editor shows.
    TOrganizeBox(const TTarnels& opts, int shownIndex, QWidget* parent = nullptr);
    ~TOrganizeBox() override;

    // The moves the player made, the ones taken back left out.
    const TMacroOrder& Order() const { return order_; }
    // The macro the player asked to see by a double-click or Return while no move was pending.
    std::optional<int> ChosenMacro() const { return chosen_; }

    // Where the game shows macro index: "Page 3, 5" for index 28.
    static QString Place(int index);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // What a macro's row shows and what the find field searches, made once.
    struct Row {
        QString Label;
        QString Lines;  // the five lines as one text, the first one first
        QString AllLines;
        int Color = 0;
        QIcon Swatch;     // the button's colour, beside the label
        int HotKeys = 0;  // hotkey slots that start it
    };

    void Fill();
    void ShowRow(int index);
    void ShowAll();
    void ApplyFind();
    bool Matches(const Row& row) const;
    // The chosen row, a macro's or a page's; null when none is.
    QTreeWidgetItem* Selected() const;
    void Select(QTreeWidgetItem* item);
    // Swaps the chosen macro, or page, with its neighbour step (-1 or 1) away.
    void MoveBy(int step);
    void SwapClick();
    void Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    void Activated(QTreeWidgetItem* item);
    void UpdateButtons();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::TOrganizeBox> ui_;
    std::array<Row, TTarnels::kMacroCount> rows_;  // by the macro's index before any move
    std::array<QTreeWidgetItem*, TTarnels::kMacroCount> macroItems_{};
    std::array<QTreeWidgetItem*, TMacroOrder::kPageCount> pageItems_{};
    TMacroOrder order_;
    std::optional<int> chosen_;
};

}  // namespace tarnel::ui
