/*
 * Shows the kept versions of a record in a dialog, each with a summary of how it differs from the
 * record in memory, and itemises the chosen one below. The constructor fills the list once; after
 * that a selection change runs ShowChosen and a check box toggle runs UpdateRestoreButton, which
 * tests Chosen and Parts. List rows and versions_ share their indexes, so ChosenRow is the way
 * from a selection to a version. No record is changed here: the dialog is accepted or rejected,
 * and Chosen and Parts tell the caller the outcome.
 */
#include "ui/HistoryUnit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>

#include <utility>

#include "controls/Colours.h"
#include "controls/DesignedFont.h"
#include "model/Changes.h"
#include "model/MacroOrder.h"
#include "ui/Codec.h"
#include "ui_HistoryUnit.h"

namespace tarnel::ui {

namespace {

// What the version's record differs in from the one in memory: restoring it whole would take
// back each of these.
TRecordChanges Differences(const TTarnels::Record& version, const TTarnels::Record& now) {
    // The version goes first and the record in memory last, which sets the direction of the
    // differences. The row summaries and the lower list both come through here, so they describe
    // the same comparison.
    return ListChanges(version, TMacroOrder(), now);
}

}  // namespace

// now is copied into now_, so the dialog goes on comparing with the record as it was when opened.
THistoryBox::THistoryBox(const QString& fileName, std::vector<THistoryVersion> versions,
                         const TTarnels::Record& now, SlotCaptions captions, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::THistoryBox>()),
      versions_(std::move(versions)),
      now_(now),
      captions_(std::move(captions)) {
    ui_->setupUi(this);
    setFont(controls::DesignedFont());
    // A name's own '&' is no mnemonic.
    ui_->Label1->setText("&Versions of " + QString(fileName).replace('&', "&&") +
                         " kept before its saves, newest first:");
    QTreeWidget* list = ui_->VersionList;
    controls::ShowSelectionWithoutFocus(*list);
    // Taken after setFont, because the column width and the dialog's size are multiples of this
    // font's measures.
    const QFontMetrics metrics(font());
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(
        0, metrics.horizontalAdvance("0000-00-00 00:00:00") + metrics.averageCharWidth() * 4);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(versions_.size()));
    // An unreadable version gets a row too, with its reason as the summary. Skipping it would
    // shift the rows after it away from their places in versions_.
    for (const THistoryVersion& version : versions_) {
        const QString summary = version.Read.Status == VersionReadStatus::Read
                                    ? ChangesSummary(Differences(version.Read.Record, now_))
                                    : ShownName(version.Read.Reason);
        rows << new QTreeWidgetItem(QStringList{version.Kept, summary});
    }
    list->addTopLevelItems(rows);
    if (versions_.empty()) {
        auto* none = new QTreeWidgetItem(list, QStringList{kNoVersions});
        // Enabled but not selectable, so the notice can't be chosen as a version.
        none->setFlags(Qt::ItemIsEnabled);
        none->setFirstColumnSpanned(true);
    }
    ui_->ChangesList->setResizeMode(QListView::Adjust);

    connect(ui_->RestoreButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { ShowChosen(); });
    for (QCheckBox* box : {ui_->CheckBox1, ui_->CheckBox2, ui_->CheckBox3, ui_->CheckBox4}) {
        connect(box, &QCheckBox::toggled, this, [this] { UpdateRestoreButton(); });
    }

    resize(metrics.averageCharWidth() * 90, metrics.height() * 34);
    list->setFocus();
    if (!versions_.empty()) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    // With no versions nothing is selected and no signal arrives, so this call gives Restore its
    // first state.
    ShowChosen();
}

// Defined here because the header only declares Ui::THistoryBox, and unique_ptr needs the whole
// type to delete it.
THistoryBox::~THistoryBox() = default;

int THistoryBox::ChosenRow() const {
    const QList<QTreeWidgetItem*> chosen = ui_->VersionList->selectedItems();
    if (chosen.isEmpty()) {
        return -1;
    }
    const int row = ui_->VersionList->indexOfTopLevelItem(chosen.constFirst());
    // With no versions the notice is row 0, and 0 is not below a size of 0, so it gives -1 as an
    // empty selection does.
    return row >= 0 && static_cast<std::size_t>(row) < versions_.size() ? row : -1;
}

const THistoryVersion* THistoryBox::Chosen() const {
    const int row = ChosenRow();
    if (row < 0 || versions_[row].Read.Status != VersionReadStatus::Read) {
        return nullptr;
    }
    // Points into versions_, so it is valid only while the dialog lives.
    return &versions_[row];
}

TCopyParts THistoryBox::Parts() const {
    return {.Macros = ui_->CheckBox1->isChecked(),
            .HotKeys = ui_->CheckBox2->isChecked(),
            .Skills = ui_->CheckBox3->isChecked(),
            .Inspection = ui_->CheckBox4->isChecked()};
}

void THistoryBox::ShowChosen() {
    QListWidget* lines = ui_->ChangesList;
    lines->clear();
    const int row = ChosenRow();
    if (row >= 0) {
        const VersionRead& read = versions_[row].Read;
        if (read.Status != VersionReadStatus::Read) {
            auto* reason = new QListWidgetItem(
                "This version can't be restored: " + ShownName(read.Reason), lines);
            reason->setFlags(Qt::ItemIsEnabled);
        } else {
            const QStringList changes = ChangeLines(Differences(read.Record, now_), captions_);
            lines->addItems(changes);
            // Restore stays available for a version without differences: it depends on the version
            // being readable, not on this list.
            if (changes.isEmpty()) {
                auto* same = new QListWidgetItem(kSameAsNow, lines);
                same->setFlags(Qt::ItemIsEnabled);
            }
        }
    }
    UpdateRestoreButton();
}

void THistoryBox::UpdateRestoreButton() {
    ui_->RestoreButton->setEnabled(Chosen() != nullptr && Parts().Any());
}

}  // namespace tarnel::ui
