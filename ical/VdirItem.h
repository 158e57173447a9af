#pragma once
// One item of a vdir calendar (a folder of .ics files, one item each) read, created, replaced
// and deleted the way vdir readers expect: whole or not at all, through a hidden temporary file
// ending in .tmp that they ignore, and never over a change another program made since the item
// was read. No exceptions: every step's failure comes back with the system's reason.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrene {

// What an item looked like when it was read. Another program's write changes the size, the
// modification time or (with a write-and-rename, as vdir writers do) the inode. A rewrite in
// place to the same size within one tick of the file system's clock (a few milliseconds on some)
// changes none of them and goes unseen; vdir writers rename, which always changes the inode.
struct ItemTag {
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    friend bool operator==(const ItemTag&, const ItemTag&) = default;
};

enum class ItemOutcome {
    Done,
    AlreadyExists, // create: an item of that name is there; nothing written
    ChangedOnDisk, // replace, delete, read: the item is not as it was read; nothing written
    NotAnItem,     // not a plain file, a link, or a name that is not a plain .ics file name
    Failed,        // the system refused a step; error says why
};

struct ItemResult {
    ItemOutcome outcome = ItemOutcome::Done;
    int error = 0; // errno of the failed step (Failed), else 0
    // Failed after the folder already showed the change (its folder could not be synced): the
    // item is replaced or deleted, but that may not survive a crash.
    bool applied = false;
    ItemTag tag{}; // read, create, replace: the item's tag as it is now on disk

    bool ok() const { return outcome == ItemOutcome::Done; }
    // strerror for Failed, a short English text for the others.
    std::string reason() const;
};

struct ItemBytes {
    std::string bytes;
    ItemResult result;
};

// Whether name is a plain item name: no folder part, not hidden, ending in ".ics".
bool IsItemFileName(std::string_view name);

// The item's bytes and its tag from the same open file. A link is NotAnItem: a replacement
// would put a plain file in its place. Read again when the item changes while it is read.
ItemBytes ReadItem(const std::string& path);

// A new item folder/name holding bytes; AlreadyExists, and nothing written, when the name is
// taken (also by a file that appears while this one is written).
ItemResult CreateItem(const std::string& folder, std::string_view name, std::string_view bytes);

// The item at path, read with tag read, replaced by bytes under its own name; ChangedOnDisk
// when it is no longer what was read. The new file keeps the old one's permission bits.
ItemResult ReplaceItem(const std::string& path, const ItemTag& read, std::string_view bytes);

// The item at path removed, when it is still what was read.
ItemResult DeleteItem(const std::string& path, const ItemTag& read);

} // namespace tavrene
