#pragma once

// The clipboard and selection commands of the Edit menu, which every edit-type control (single-line
// field, memo, spin edit) applies under its own rules: a read-only control keeps its text, and a
// spin edit that can't be typed into refuses cut and paste.
namespace tarnel::controls {

class EditCommands {
  public:
    virtual ~EditCommands() = default;

    // Copies the selection to the clipboard and deletes it.
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    // Puts the clipboard's text in place of the selection, cut to the room the limit leaves.
    virtual void PasteFromClipboard() = 0;
    // Deletes the selection; nothing when nothing is selected.
    virtual void ClearSelection() = 0;
    virtual void SelectAll() = 0;

  protected:
    EditCommands() = default;
    EditCommands(const EditCommands&) = default;
    EditCommands& operator=(const EditCommands&) = default;
};

}  // namespace tarnel::controls
