// 元に戻す and やり直し over item writes: a step goes back (or again) only while the item holds
// exactly what this program left there; another program's change since is never overwritten,
// and the step that could no longer apply is dropped without touching the file.

#include "events/EditHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavrene::test {
namespace {

namespace fs = std::filesystem;

const std::string kBefore = "BEGIN:VCALENDAR\r\nX-STEP:before\r\nEND:VCALENDAR\r\n";
const std::string kAfter = "BEGIN:VCALENDAR\r\nX-STEP:after\r\nEND:VCALENDAR\r\n";
const std::string kOther = "BEGIN:VCALENDAR\r\nX-STEP:synced\r\nEND:VCALENDAR\r\n";

class EditHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrene-history-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        path_ = (folder_ / "a.ics").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    void put(const std::string& text) {
        // As a sync tool writes: a new file renamed over the old one.
        const fs::path temporary = folder_ / ".a.ics.tmp";
        std::ofstream(temporary, std::ios::binary) << text;
        fs::rename(temporary, path_);
    }
    std::optional<std::string> held() const {
        if (!fs::exists(path_)) {
            return std::nullopt;
        }
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ItemWrite step(std::optional<std::string> before, std::optional<std::string> after) const {
        return {folder_.string(), path_, std::move(before), std::move(after)};
    }

    fs::path folder_;
    std::string path_;
};

// A replacement, a creation and a deletion, each taken back and done again.
TEST_F(EditHistoryTest, UndoAndRedoRestoreEachKindOfWrite) {
    struct Case {
        const char* name;
        std::optional<std::string> before, after;
    };
    const Case cases[] = {{"replaced", kBefore, kAfter},
                          {"created", std::nullopt, kAfter},
                          {"deleted", kBefore, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        if (c.after) {
            put(*c.after);
        }
        EditHistory history;
        history.record(step(c.before, c.after));
        EXPECT_TRUE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        EXPECT_EQ(history.undo().outcome, HistoryOutcome::Done);
        EXPECT_EQ(held(), c.before);
        EXPECT_FALSE(history.canUndo());
        EXPECT_EQ(history.redo().outcome, HistoryOutcome::Done);
        EXPECT_EQ(held(), c.after);
        EXPECT_EQ(history.redo().outcome, HistoryOutcome::Empty);
    }
}

TEST_F(EditHistoryTest, AChangeByAnotherProgramIsKeptAndTheStepDropped) {
    put(kAfter);
    EditHistory history;
    history.record(step(kBefore, kAfter));
    put(kOther);
    const HistoryStep undone = history.undo();
    EXPECT_EQ(undone.outcome, HistoryOutcome::ChangedSince);
    EXPECT_EQ(held(), kOther);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(EditHistoryTest, ANewItemThatAnotherProgramRemovedOrRecreatedIsLeftAlone) {
    // Undo of a creation when the item is gone; redo of it when the name was taken meanwhile.
    EditHistory history;
    history.record(step(std::nullopt, kAfter));
    EXPECT_EQ(history.undo().outcome, HistoryOutcome::ChangedSince);
    EXPECT_FALSE(held());

    put(kAfter);
    history.record(step(std::nullopt, kAfter));
    ASSERT_EQ(history.undo().outcome, HistoryOutcome::Done);
    put(kOther);
    EXPECT_EQ(history.redo().outcome, HistoryOutcome::ChangedSince);
    EXPECT_EQ(held(), kOther);
}

TEST_F(EditHistoryTest, ANewWriteForgetsWhatCouldBeDoneAgain) {
    put(kAfter);
    EditHistory history;
    history.record(step(kBefore, kAfter));
    ASSERT_EQ(history.undo().outcome, HistoryOutcome::Done);
    ASSERT_TRUE(history.canRedo());
    put(kOther);
    history.record(step(kBefore, kOther));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undo().outcome, HistoryOutcome::Done);
    EXPECT_EQ(held(), kBefore);
}

} // namespace
} // namespace tavrene::test
