#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "model/CopyParts.h"
#include "model/History.h"
#include "model/Tarnels.h"
#include "ui/ChangesText.h"

namespace Ui {
class THistoryBox;
}

namespace tarnel::ui {

// One kept version as File > History lists it.
struct THistoryVersion {
    QString Kept;      // when it was kept, as KeptTime words it
    VersionRead Read;  // its record, or why it can't be used
};

// File > History: the open character's kept versions, newest first, each with what differs
// between it and the character in memory in one line (or why it can't be read); below, the
// chosen version's differences item by item; and the parts to restore from it, all checked at
// start. The newest version is chosen at start. Restore, enabled while a readable version is
// chosen and a part is checked, accepts the dialog; the window then takes the parts.
class THistoryBox : public QDialog {
    Q_OBJECT

  public:
    // fileName as the window shows the file's name; versions newest first; now is the record
    // in memory; captions name the slots' codes as the window does.
    THistoryBox(const QString& fileName, std::vector<THistoryVersion> versions,
                const TTarnels::Record& now, SlotCaptions captions, QWidget* parent = nullptr);
    ~THistoryBox() override;

    // The chosen version when it can be restored; null otherwise.
    const THistoryVersion* Chosen() const;
    TCopyParts Parts() const;

  private:
    // The chosen version's differences in the lower list, and Restore enabled as they allow.
    void ShowChosen();
    void UpdateRestoreButton();
    int ChosenRow() const;

    std::unique_ptr<Ui::THistoryBox> ui_;
    std::vector<THistoryVersion> versions_;  // row i of the list is versions_[i]
    const TTarnels::Record now_;
    SlotCaptions captions_;
};

// Where no version is kept yet, the list says so.
inline constexpr char kNoVersions[] = "No versions kept yet: each save keeps the file as it was";

}  // namespace tarnel::ui
