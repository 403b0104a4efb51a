/*
 * Asks which macro pages to export, with one check box per page laid out in code. Every toggle
 * runs UpdateOkButton, which enables OK from the same Pages list that the caller reads after the
 * dialog closes.
 */
#include "ui/PagesUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/DesignedFont.h"

namespace tarnel::ui {

// The clamp turns -1 into 0 and 12 into 9, so one box always starts checked and showEvent has a
// valid box to focus.
TPagesBox::TPagesBox(int shownPage, QWidget* parent)
    : QDialog(parent), shownPage_(std::clamp(shownPage, 0, TMacroOrder::kPageCount - 1)) {
    setObjectName("PagesBox");
    setWindowTitle("Export Pages");
    setFont(controls::DesignedFont());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel("Export the macros of these pages:", this));
    // Two columns of five, read down, as the pages run 1 to 10; each page's digit is its key
    // (0 for page 10, as in Edit > Macros).
    auto* grid = new QGridLayout;
    constexpr int kRows = TMacroOrder::kPageCount / 2;
    for (int page = 0; page < TMacroOrder::kPageCount; ++page) {
        const QString number = QString::number(page + 1);
        // The '&' goes before the last digit: page 3 becomes "Page &3" and page 10 "Page 1&0",
        // which keeps its key apart from that of page 1.
        auto* box = new QCheckBox(
            "Page " + (page + 1 < 10 ? "&" + number : number.left(1) + "&" + number.mid(1)), this);
        box->setObjectName(QString("PageBox%1").arg(page + 1));
        // Checked before toggled is connected, because UpdateOkButton uses okButton_, which is
        // still null at this point.
        box->setChecked(page == shownPage_);
        connect(box, &QCheckBox::toggled, this, [this] { UpdateOkButton(); });
        // Page index 7 lands in row 7 % 5 = 2, column 7 / 5 = 1.
        grid->addWidget(box, page % kRows, page / kRows);
        pages_[page] = box;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OKButton");
    okButton_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first state of OK, now that the boxes and the button exist.
    UpdateOkButton();
}

void TPagesBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On the page checked at start, so that Space takes it back and the arrow keys move on.
    pages_.at(shownPage_)->setFocus();
}

std::vector<int> TPagesBox::Pages() const {
    std::vector<int> pages;
    for (int page = 0; page < TMacroOrder::kPageCount; ++page) {
        if (pages_[page]->isChecked()) {
            pages.push_back(page);
        }
    }
    return pages;
}

void TPagesBox::UpdateOkButton() {
    okButton_->setEnabled(!Pages().empty());
}

}  // namespace tarnel::ui
