/*
 * Tests that a SaveBatch reaches storage as a single step. Purchase() builds one batch holding
 * each kind of value, and both tests hand it to SaveFile::WriteBatch. The first counts the renames
 * made and reads the result back through a second SaveFile. The second makes one storage call fail
 * per case and checks that text and values stay as they were.
 */
#include "storage/SaveFile.h"

#include "engine/Log.h"

#include "StorageFixture.h"

namespace purrfall {
namespace {

// Counts the renames that put a file in place, so a test sees how many replacements a write made.
class CountingFileLayer : public FailingFileLayer {
public:
    int Rename(const char* from, const char* to) override {
        // Counted before the call is passed on, so a rename that the base layer refuses counts as
        // well.
        ++renames;
        return FailingFileLayer::Rename(from, to);
    }
    int renames = 0;
};

class SaveBatchTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(true);
        DataFolderTest::TearDown();
    }
};

SaveBatch Purchase() {
    IntGrid grid(2, 3, 1);
    SaveBatch batch;
    batch.WriteInt("CoinNumber", 40)
        .WriteBool("IsFirst", false)
        .WriteFloat("Volume", 0.25f)
        .WriteString("Name", "Tama")
        .WriteIntArray("ItemNumbers", {6, 5, 5})
        .WriteIntGrid("CatAcc1Data", grid)
        .WriteInt("CoinNumber", 30);  // a key written twice keeps the later value
    return batch;
}

TEST_F(SaveBatchTest, EveryChangeLandsInOneReplacementOfTheFile) {
    CountingFileLayer layer;
    SaveFile save(folder, layer);
    save.WriteInt("BestScore", 900);
    // The BestScore write went through the same layer, so the count starts again to cover the
    // batch alone.
    layer.renames = 0;

    save.WriteBatch(Purchase());
    EXPECT_EQ(layer.renames, 1);
    SaveFile again(folder);
    EXPECT_EQ(again.ReadInt("CoinNumber"), 30);
    EXPECT_FALSE(again.ReadBool("IsFirst"));
    EXPECT_EQ(again.ReadFloat("Volume"), 0.25f);
    EXPECT_EQ(again.ReadString("Name"), "Tama");
    EXPECT_EQ(again.ReadIntArray("ItemNumbers"), (std::vector<int>{6, 5, 5}));
    EXPECT_EQ(again.ReadIntGrid("CatAcc1Data"), IntGrid(2, 3, 1));
    EXPECT_EQ(again.ReadInt("BestScore"), 900) << "keys outside the batch stay";

    save.WriteBatch(SaveBatch());
    EXPECT_EQ(layer.renames, 1) << "an empty batch writes nothing";
}

TEST_F(SaveBatchTest, RefusedBatchLeavesEveryKeyAsBefore) {
    using Call = FailingFileLayer::Call;
    const struct {
        Call call;
        int error;
        bool full;
    } cases[] = {{Call::Write, ENOSPC, true},
                 {Call::Rename, ENOSPC, true},
                 {Call::Fsync, EIO, false},
                 {Call::Open, EACCES, false}};
    FailingFileLayer layer;
    SaveFile save(folder, layer);
    save.WriteInt("CoinNumber", 200);
    save.WriteIntArray("ItemNumbers", {5, 5, 5});
    const std::string before = save.ReadText();

    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        // Purchase() would set CoinNumber to 30 and add Name, so any part of the batch that got
        // through shows against the 200 stored above.
        layer.FailNext(c.call, c.error);
        bool full = false;
        // StorageFullError derives from SaveFileError, so the outer check accepts both. The inner
        // handler notes the narrower type and rethrows, which lets one expectation serve the full
        // and the other cases.
        EXPECT_THROW(
            {
                try {
                    save.WriteBatch(Purchase());
                } catch (const StorageFullError&) {
                    full = true;
                    throw;
                }
            },
            SaveFileError);
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(save.ReadText(), before);
        EXPECT_EQ(save.ReadInt("CoinNumber"), 200);
        EXPECT_FALSE(save.KeyExists("Name")) << "memory agrees with storage";
    }
}

}  // namespace
}  // namespace purrfall
