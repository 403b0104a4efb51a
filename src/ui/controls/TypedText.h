#pragma once

#include <memory>

class QInputMethodEvent;
class QKeyEvent;
class QString;

namespace tarnel::controls {

// Whether a key press enters its text into an edit control, rather than being a command or a
// shortcut: it carries printable text and Ctrl is not held (AltGr, which is Ctrl+Alt, types).
bool IsTypedText(const QKeyEvent& event);

// An input method's event as a field with room left takes it, held as typing is: its commit
// (given as the field counts it) to what the code page can store (Storable), and cut to the room
// by cut, where length measures it. Null where the event may go to the field as it is.
std::unique_ptr<QInputMethodEvent> FittedInputMethodEvent(const QInputMethodEvent& event,
                                                          const QString& commit, int room,
                                                          int (*length)(const QString&),
                                                          QString (*cut)(const QString&, int));

}  // namespace tarnel::controls
