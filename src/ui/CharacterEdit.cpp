/*
 * Turns a change to the record into an undo step, either by comparing the record's items before
 * and after it or by noting the macro swaps that make it up. Make fills only the items and Moves
 * only the swaps, and redo and undo replay whichever is there. Both return the step already
 * carried out, so done_ has to swallow the redo that QUndoStack runs on push. Typing steps of one
 * stretch then fold together in mergeWith.
 */
#include "ui/CharacterEdit.h"

#include <algorithm>

#include "model/MacroOrder.h"
#include "model/RecordLayout.h"

namespace tarnel::ui {

namespace {

// Steps of one stretch of typing in the inspection text merge; every other step stands alone.
constexpr int kTypingId = 1;

}  // namespace

TCharacterEdit::TCharacterEdit(TTarnels& opts, const QString& text, int typingStretch)
    : opts_(opts), typingStretch_(typingStretch) {
    setText(text);
}

std::unique_ptr<TCharacterEdit> TCharacterEdit::Make(TTarnels& opts, const QString& text,
                                                     const std::function<void()>& change,
                                                     int typingStretch) {
    // Copied before change runs, since the comparison below needs the old bytes. If change throws,
    // no step has been built yet.
    const TTarnels::Record before = opts.Data();
    {
        const TTarnels::ChangeBatch batch(opts);
        change();
    }
    const TTarnels::Record& after = opts.Data();
    std::unique_ptr<TCharacterEdit> edit(new TCharacterEdit(opts, text, typingStretch));
    layout::ForEachItem([&](std::size_t offset, const TRecordItem& item) {
        const auto first = static_cast<std::ptrdiff_t>(offset);
        const auto last = static_cast<std::ptrdiff_t>(offset + item.Size);
        if (!std::equal(before.begin() + first, before.begin() + last, after.begin() + first)) {
            edit->items_.push_back({offset,
                                    {before.begin() + first, before.begin() + last},
                                    {after.begin() + first, after.begin() + last}});
        }
    });
    if (edit->items_.empty()) {
        return nullptr;
    }
    return edit;
}

std::unique_ptr<TCharacterEdit> TCharacterEdit::Moves(TTarnels& opts, const QString& text,
                                                      const TMacroOrder& order) {
    std::unique_ptr<TCharacterEdit> edit(new TCharacterEdit(opts, text, 0));
    order.ForEachSwap([&edit](int a, int b) { edit->swaps_.emplace_back(a, b); });
    if (edit->swaps_.empty()) {
        return nullptr;
    }
    // The constructor leaves done_ true, which would make this redo return at once. Cleared, it
    // lets the swaps run; set again, it covers the redo on push.
    edit->done_ = false;
    edit->redo();
    edit->done_ = true;
    return edit;
}

void TCharacterEdit::redo() {
    // The first call only clears the flag; calls after an undo find it false and do the work.
    if (std::exchange(done_, false)) {
        return;
    }
    const TTarnels::ChangeBatch batch(opts_);
    for (const auto& [a, b] : swaps_) {
        opts_.SwapMacros(a, b);
    }
    PutItems(true);
}

void TCharacterEdit::undo() {
    const TTarnels::ChangeBatch batch(opts_);
    // The exact reverse of redo: items first, then the swaps from last to first, as swaps that
    // share a macro don't commute.
    PutItems(false);
    for (auto swap = swaps_.rbegin(); swap != swaps_.rend(); ++swap) {
        opts_.SwapMacros(swap->first, swap->second);
    }
}

void TCharacterEdit::PutItems(bool after) {
    if (items_.empty()) {
        return;
    }
    // Starts from the record as it is now and overlays the saved bytes, so only the listed items
    // differ from it.
    TTarnels::Record source = opts_.Data();
    std::vector<TRecordItem> items;
    items.reserve(items_.size());
    for (const ItemChange& change : items_) {
        const std::vector<std::uint8_t>& bytes = after ? change.after : change.before;
        std::copy(bytes.begin(), bytes.end(),
                  source.begin() + static_cast<std::ptrdiff_t>(change.offset));
        items.push_back({.Offset = change.offset, .Size = bytes.size()});
    }
    opts_.TakeItems(source, items);
}

int TCharacterEdit::id() const {
    return typingStretch_ != 0 ? kTypingId : -1;
}

bool TCharacterEdit::mergeWith(const QUndoCommand* other) {
    // The cast relies on QUndoStack offering only commands with an equal id other than -1. Another
    // command class on the same stack must not use kTypingId.
    const auto* next = static_cast<const TCharacterEdit*>(other);
    if (next->typingStretch_ != typingStretch_ || &next->opts_ != &opts_) {
        return false;
    }
    for (const ItemChange& change : next->items_) {
        const auto same = std::find_if(items_.begin(), items_.end(), [&](const ItemChange& mine) {
            return mine.offset == change.offset;
        });
        if (same == items_.end()) {
            items_.push_back(change);
        } else {
            // The older before stays: "A" to "Ab" merged with "Ab" to "Abc" becomes "A" to "Abc",
            // undone in one go.
            same->after = change.after;
        }
    }
    // Typed and typed away again: no step is left to take back.
    std::erase_if(items_, [](const ItemChange& change) { return change.before == change.after; });
    setObsolete(items_.empty());
    return true;
}

}  // namespace tarnel::ui
