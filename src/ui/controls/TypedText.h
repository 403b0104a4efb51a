#pragma once

class QKeyEvent;

namespace tarnel::controls {

// Whether a key press enters its text into an edit control, rather than being a command or a
// shortcut: it carries printable text and Ctrl is not held (AltGr, which is Ctrl+Alt, types).
bool IsTypedText(const QKeyEvent& event);

}  // namespace tarnel::controls
