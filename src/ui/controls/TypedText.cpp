/*
 * Tells typed text from commands in key events, and rebuilds an input method's event when its
 * commit does not fit the field. Neither function changes the event it is given.
 */
#include "controls/TypedText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "controls/TextLimit.h"

namespace tarnel::controls {

bool IsTypedText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+Alt and Alt alone pass on to the character test below.
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return false;
    }
    // Only the first unit is judged. Control characters fail, while surrogates, format and
    // private-use characters are named because isPrint rejects them.
    const QChar first = text.front();
    return first.isPrint() || first.isSurrogate() || first.category() == QChar::Other_Format ||
           first.category() == QChar::Other_PrivateUse;
}

// length and cut must count alike, as StoredLength and CutToFitStored do, or a commit found too
// long could come back uncut.
std::unique_ptr<QInputMethodEvent> FittedInputMethodEvent(const QInputMethodEvent& event,
                                                          const QString& commit, int room,
                                                          int (*length)(const QString&),
                                                          QString (*cut)(const QString&, int)) {
    const QString storable = Storable(commit);
    if (storable == commit && length(commit) <= room) {
        return nullptr;
    }
    auto fitted = std::make_unique<QInputMethodEvent>(event.preeditString(), event.attributes());
    fitted->setCommitString(cut(storable, room), event.replacementStart(),
                            event.replacementLength());
    return fitted;
}

}  // namespace tarnel::controls
