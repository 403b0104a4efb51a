#pragma once

#include <functional>

class QDialog;

namespace tarnel::controls {

// Receives each dialog about to run modally instead of running it: a test works the dialog's
// controls as a player would and returns its result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog& dialog)>;

// Replaces the runner and returns the one before; an empty runner runs dialogs modally again.
ModalRunner SetModalRunner(ModalRunner runner);

// Runs dialog modally and returns its result.
int RunModal(QDialog& dialog);

}  // namespace tarnel::controls
