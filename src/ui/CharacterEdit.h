#pragma once

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/Tarnels.h"

namespace tarnel {
class TMacroOrder;
}

namespace tarnel::ui {

// One step of the player's changes to the open character, made and taken back through the
// model's own operations. The items it changed (a hotkey slot, a macro's label, line or colour,
// a skill slot, the inspection text) keep their bytes before and after it. The macros it moved
// keep their swaps, made again in reverse to take the move back: a move stays a move for the
// next save, which carries what another program wrote into a moved macro along with it.
class TCharacterEdit : public QUndoCommand {
  public:
    // Makes change on opts and returns it as a step named text (as Edit > Undo names it), done
    // already: pushed, its first redo does nothing. Null when the record is as it was. A typing
    // stretch other than 0 makes it one stretch of typing in the inspection text: steps of the
    // same stretch merge into one. Throws what change throws; every model operation leaves the
    // record as it was when it throws.
    static std::unique_ptr<TCharacterEdit> Make(TTarnels& opts, const QString& text,
                                                const std::function<void()>& change,
                                                int typingStretch = 0);
    // The macros moved as order has them (TMacroOrder::ForEachSwap), their hotkeys following.
    static std::unique_ptr<TCharacterEdit> Moves(TTarnels& opts, const QString& text,
                                                 const TMacroOrder& order);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    struct ItemChange {
        std::size_t offset = 0;  // of the item in the record
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };

    TCharacterEdit(TTarnels& opts, const QString& text, int typingStretch);
    // Puts the before or the after bytes of every changed item into the record.
    void PutItems(bool after);

    TTarnels& opts_;
    const int typingStretch_;
    std::vector<ItemChange> items_;
    std::vector<std::pair<int, int>> swaps_;  // in the order made
    bool done_ = true;                        // made by Make or Moves, not yet pushed
};

}  // namespace tarnel::ui
