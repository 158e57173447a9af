#pragma once
// The edits of this run, for 元に戻す and やり直し: each the bytes of one item before and after
// the program wrote it. A step is taken back (or again) only while the item still holds exactly
// what this program wrote; a change by another program since is never overwritten.

#include "ical/VdirItem.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrene {

struct ItemWrite {
    std::string calendarPath;
    std::string itemPath;
    std::optional<std::string> before; // unset: the item was created
    std::optional<std::string> after;  // unset: the item was deleted
};

enum class HistoryOutcome {
    Done,
    Empty,        // nothing to take back or do again
    ChangedSince, // the item is no longer what this program left there; the step is dropped
    Failed,       // the system refused; result says why, the step stays
};

struct HistoryStep {
    HistoryOutcome outcome = HistoryOutcome::Empty;
    ItemWrite write;     // the step tried
    ItemResult result{}; // of the file step, for Failed
};

class EditHistory {
  public:
    // A write just made; what could be done again is forgotten.
    void record(ItemWrite write);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // Puts the newest step's item back as it was before it.
    HistoryStep undo();
    // Writes the step last taken back once more.
    HistoryStep redo();

  private:
    std::vector<ItemWrite> undo_;
    std::vector<ItemWrite> redo_;
};

// Makes the item at path hold target (unset: no item) when it now holds expected (unset: no
// item); ChangedOnDisk when it holds anything else.
ItemResult SwapItem(const std::string& path, const std::optional<std::string>& expected,
                    const std::optional<std::string>& target);

} // namespace tavrene
