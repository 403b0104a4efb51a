/*
 * Fills a dialog with the lines it is given, or with one placeholder row when there are none, and
 * copies rows to the clipboard. After construction the list widget is the sole holder of the text:
 * the Copy button and the keyboard shortcut both end in CopyClick, which reads the rows back from
 * it and falls back on Lines when nothing is selected.
 */
#include "ui/ChangesUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>
#include <QShortcut>

#include "controls/DesignedFont.h"
#include "ui/ChangesText.h"
#include "ui_ChangesUnit.h"

namespace tarnel::ui {

TChangesBox::TChangesBox(const QString& fileName, const QStringList& lines, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TChangesBox>()) {
    ui_->setupUi(this);
    setFont(controls::DesignedFont());
    // A name's own '&' is no mnemonic.
    ui_->Label1->setText("&Changes since " + QString(fileName).replace('&', "&&") +
                         " was opened or last saved:");
    QListWidget* list = ui_->ChangesList;
    // Long lines wrap at the list's width, and again as the dialog is resized.
    list->setResizeMode(QListView::Adjust);
    list->addItems(lines);
    if (lines.isEmpty()) {
        auto* none = new QListWidgetItem(kNoChanges, list);
        // Without the selectable flag the placeholder can't be chosen, so a copy takes every row
        // and yields kNoChanges.
        none->setFlags(Qt::ItemIsEnabled);
    }
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    auto* copy = new QShortcut(QKeySequence::Copy, list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { CopyClick(); });

    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 80, metrics.height() * 24);
    list->setFocus();
    if (list->count() > 0) {
        // NoUpdate gives the arrow keys a starting row without selecting it. Were it selected,
        // Ctrl+C straight after opening would copy that row alone.
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
}

TChangesBox::~TChangesBox() = default;

QStringList TChangesBox::Lines() const {
    QStringList lines;
    for (int row = 0; row < ui_->ChangesList->count(); ++row) {
        lines << ui_->ChangesList->item(row)->text();
    }
    return lines;
}

void TChangesBox::CopyClick() {
    const QListWidget* list = ui_->ChangesList;
    QStringList lines;
    // Walking the rows keeps list order, whatever order they were selected in.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected()) {
            lines << list->item(row)->text();
        }
    }
    QApplication::clipboard()->setText((lines.isEmpty() ? Lines() : lines).join('\n'));
}

}  // namespace tarnel::ui
