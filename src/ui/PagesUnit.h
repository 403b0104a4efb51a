#pragma once

#include <QDialog>

#include <array>
#include <vector>

#include "model/MacroOrder.h"

class QCheckBox;
class QPushButton;

namespace tarnel::ui {

// File > Export > Pages: which pages of the game's macro window to export. OK is enabled while
// at least one page is checked.
class TPagesBox : public QDialog {
    Q_OBJECT

  public:
    // shownPage (0 to 9) is checked at start: the page of the macro the editor shows.
    explicit TPagesBox(int shownPage, QWidget* parent = nullptr);

    // The checked pages, 0 to 9, in ascending order.
    std::vector<int> Pages() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void UpdateOkButton();

    std::array<QCheckBox*, TMacroOrder::kPageCount> pages_{};
    QPushButton* okButton_ = nullptr;
    int shownPage_ = 0;
};

}  // namespace tarnel::ui
