/*
 * Writes one batch of save values and reads it back, then has the file layer refuse a second and
 * checks that the first is still there complete.
 */
#include "shared/SaveDataStore.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include "StorageFixture.h"

namespace purrfall {
namespace {

class SaveDataStoreTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Log::SetEcho(false);
        store.Open(folder, layer);
        store.SetStorageFullHandler([this] { ++notices; });
    }
    void TearDown() override {
        // Echo is set through a static call, so it would stay off for later tests.
        Log::SetEcho(true);
        DataFolderTest::TearDown();
    }

    // Must stay above store, whose initializer uses it: members initialize in declaration order.
    Engine engine;
    FailingFileLayer layer;
    SaveDataStore& store = SaveDataStore::Of(engine);
    int notices = 0;
};

TEST_F(SaveDataStoreTest, BatchIsWrittenWholeOrRefusedWithTheFullStorageNotice) {
    SaveBatch purchase;
    purchase.WriteInt("CoinNumber", 150).WriteIntArray("ItemNumbers", {6, 5, 5});
    ASSERT_TRUE(store.WriteBatch(purchase));
    EXPECT_EQ(SaveFile(folder).ReadInt("CoinNumber"), 150);
    EXPECT_EQ(notices, 0);

    SaveBatch next;
    next.WriteInt("CoinNumber", 100).WriteIntArray("ItemNumbers", {7, 5, 5});
    layer.FailNext(FailingFileLayer::Call::Write, ENOSPC);
    EXPECT_FALSE(store.WriteBatch(next));
    EXPECT_EQ(notices, 1);
    // Read through a new SaveFile, not the store: coins still 150, not 100, and items still
    // starting with 6 show neither key changed.
    SaveFile again(folder);
    EXPECT_EQ(again.ReadInt("CoinNumber"), 150);
    EXPECT_EQ(again.ReadIntArray("ItemNumbers"), (std::vector<int>{6, 5, 5}));
}

}  // namespace
}  // namespace purrfall
