/*
 * Keeps undo and redo as two stacks of byte-for-byte item writes and moves a step between them
 * once its file has been switched. Both directions run through Apply, which differs only in which
 * side of the step it expects and which it writes. SwapItem does the file work: it reads the item,
 * compares it with the expected bytes, then deletes, creates or replaces it. record expects a
 * write that has already been made.
 */
#include "events/EditHistory.h"

#include <cerrno>
#include <utility>

namespace tavrene {

namespace {

ItemResult Changed() {
    ItemResult result;
    result.outcome = ItemOutcome::ChangedOnDisk;
    return result;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves the newest step of from to to once its item holds what the step expects.
HistoryStep Apply(std::vector<ItemWrite>& from, std::vector<ItemWrite>& to, bool backwards) {
    HistoryStep step;
    if (from.empty()) {
        return step;
    }
    // A copy, so that write stays usable after pop_back has removed the original from the stack.
    step.write = from.back();
    const ItemWrite& write = step.write;
    step.result = backwards ? SwapItem(write.itemPath, write.after, write.before)
                            : SwapItem(write.itemPath, write.before, write.after);
    if (step.result.ok()) {
        step.outcome = HistoryOutcome::Done;
        from.pop_back();
        to.push_back(write);
    } else if (step.result.outcome == ItemOutcome::ChangedOnDisk ||
               step.result.outcome == ItemOutcome::AlreadyExists) {
        // It can never apply again: the item is another program's now.
        step.outcome = HistoryOutcome::ChangedSince;
        from.pop_back();
    } else {
        step.outcome = HistoryOutcome::Failed;
    }
    return step;
}

} // namespace

void EditHistory::record(ItemWrite write) {
    undo_.push_back(std::move(write));
    redo_.clear();
}

HistoryStep EditHistory::undo() {
    return Apply(undo_, redo_, true);
}

HistoryStep EditHistory::redo() {
    return Apply(redo_, undo_, false);
}

ItemResult SwapItem(const std::string& path, const std::optional<std::string>& expected,
                    const std::optional<std::string>& target) {
    const ItemBytes now = ReadItem(path);
    // Only ENOENT counts as having no item, which is the state an undone creation or a done
    // deletion leaves. Other read errors go back to the caller as they are.
    const bool missing = now.result.outcome == ItemOutcome::Failed && now.result.error == ENOENT;
    if (!now.result.ok() && !missing) {
        return now.result;
    }
    // The first test is true in both mismatches: bytes expected but no file, or no file expected
    // but one found. Past this line, missing means that expected is unset.
    if (expected.has_value() == missing || (expected && now.bytes != *expected)) {
        return Changed();
    }
    if (!target) {
        // The tag comes from the read just compared, which ties the deletion, like the replacement
        // below, to that version of the file.
        return DeleteItem(path, now.result.tag);
    }
    if (missing) {
        return CreateItem(FolderOf(path), NameOf(path), *target);
    }
    return ReplaceItem(path, now.result.tag, *target);
}

} // namespace tavrene
