#pragma once

class QAbstractItemView;

// Colours that read as they did in the toolkit the window was designed for, whatever the style
// draws with.
namespace tarnel::controls {

// Tooltips in the application's tooltip colours, as a hint window shows them: a style may
// take the tip's text colour from its theme instead (Windows' does), which Wine's theme makes
// grey on the white it draws behind it. Idempotent; takes effect for the whole application.
void KeepToolTipColours();

// The chosen row of view in the active highlight also while the keyboard is elsewhere, as a
// list box shows it: a style may draw it unfocused in a colour of its own (Windows' draws a
// near white) that vanishes on the list's background.
void ShowSelectionWithoutFocus(QAbstractItemView& view);

}  // namespace tarnel::controls
