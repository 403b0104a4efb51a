/*
 * Lets the player pick one character file and the parts to copy from it, and leaves the copying to
 * the caller, who reads Source and Parts. The list and sources_ grow in step, so a row number
 * doubles as an index into sources_. Each change of selection or check box leads to
 * UpdateOkButton, which asks those same two methods whether the choice is complete.
 */
#include "ui/CopyUnit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>

#include <utility>

#include "controls/Colours.h"
#include "controls/DesignedFont.h"
#include "controls/Dialogs.h"
#include "controls/ExceptionGuard.h"
#include "ui/Codec.h"
#include "ui_CopyUnit.h"

namespace tarnel::ui {

TCopyBox::TCopyBox(std::vector<TCopySource> sources, const QString& browseFolder, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TCopyBox>()),
      sources_(std::move(sources)),
      browseFolder_(browseFolder) {
    ui_->setupUi(this);
    setFont(controls::DesignedFont());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    controls::ShowSelectionWithoutFocus(*ui_->ListBox1);
    for (const TCopySource& source : sources_) {
        ui_->ListBox1->addItem(source.Caption);
    }
    connect(ui_->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    controls::GuardedConnect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui_->ListBox1, &QListWidget::itemSelectionChanged, this, [this] { UpdateOkButton(); });
    for (QCheckBox* box : {ui_->CheckBox1, ui_->CheckBox2, ui_->CheckBox3, ui_->CheckBox4}) {
        connect(box, &QCheckBox::toggled, this, [this] { UpdateOkButton(); });
    }
    // The first character is chosen at start, so that the arrow keys move from it and OK
    // needs no more than the parts.
    ui_->ListBox1->setCurrentRow(0);
    // Called outright because an empty list emits no selection change, and OK must still start out
    // matching the choice.
    UpdateOkButton();
    ui_->ListBox1->setFocus();
}

TCopyBox::~TCopyBox() = default;

// The pointer refers into sources_, so it holds only until Browse adds an entry, which may
// reallocate the vector, or the dialog is destroyed.
const TCopySource* TCopyBox::Source() const {
    const QList<QListWidgetItem*> chosen = ui_->ListBox1->selectedItems();
    if (chosen.isEmpty()) {
        return nullptr;
    }
    const int row = ui_->ListBox1->row(chosen.constFirst());
    return row >= 0 && static_cast<std::size_t>(row) < sources_.size() ? &sources_[row] : nullptr;
}

TCopyParts TCopyBox::Parts() const {
    return {.Macros = ui_->CheckBox1->isChecked(),
            .HotKeys = ui_->CheckBox2->isChecked(),
            .Skills = ui_->CheckBox3->isChecked(),
            .Inspection = ui_->CheckBox4->isChecked()};
}

// Cancelling leaves the list and the selection as they were. Otherwise the chosen path ends up as
// the selected row, whether it was found in the list or added to its end.
void TCopyBox::Button1Click() {
    controls::FileDialog dialog{.Title = "Copy from Character",
                                .Filter = "Character Option File or Backup|*.opt;*.bak",
                                .InitialDir = browseFolder_,
                                .ForSave = false,
                                .MustExist = true,
                                .Resizable = true};
    if (!dialog.Execute(this)) {
        return;
    }
    const std::string path = ToPath(dialog.FileName);
    int row = -1;
    // Paths are compared as encoded bytes, not by caption; the search stops at the first match
    // because row is then no longer negative.
    for (std::size_t i = 0; i < sources_.size() && row < 0; ++i) {
        if (sources_[i].Path == path) {
            row = static_cast<int>(i);
        }
    }
    if (row < 0) {
        // Shown with its folder: it may lie outside the game folder, or be a backup whose name
        // says nothing of where it was kept.
        sources_.push_back({path, FromFullPath(path)});
        ui_->ListBox1->addItem(sources_.back().Caption);
        // The new entry is last in both the vector and the list: with three sources before, it is
        // row 3.
        row = static_cast<int>(sources_.size()) - 1;
    }
    // Moving the current row also selects it, which refreshes the OK button through the signal
    // connected in the constructor.
    ui_->ListBox1->setCurrentRow(row);
    ui_->ListBox1->setFocus();
}

void TCopyBox::UpdateOkButton() {
    ui_->OKButton->setEnabled(Source() != nullptr && Parts().Any());
}

QString PartsText(const TCopyParts& parts) {
    QStringList names;
    if (parts.Macros) {
        names << "macros";
    }
    if (parts.HotKeys) {
        names << "hotkeys";
    }
    if (parts.Skills) {
        names << "skill buttons";
    }
    if (parts.Inspection) {
        names << "inspection text";
    }
    // takeLast needs a non-empty list, hence the rule that at least one part is set. A single part
    // leaves names empty and is returned bare; hotkeys and inspection text give "hotkeys and
    // inspection text".
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(", ") + " and " + last;
}

}  // namespace tarnel::ui
