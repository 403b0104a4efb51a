/*
 * Routes modal dialogs to one shared, replaceable runner, or to exec() while that runner is empty.
 */
#include "controls/Modal.h"

#include <QDialog>

#include <utility>

namespace tarnel::controls {
namespace {

ModalRunner& Runner() {
    // Built empty on the first call, so static initialization order doesn't matter.
    static ModalRunner runner;
    return runner;
}

}  // namespace

ModalRunner SetModalRunner(ModalRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

int RunModal(QDialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.exec();
}

}  // namespace tarnel::controls
