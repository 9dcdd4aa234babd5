/*
 * Tests SaveFile against real files in a fresh folder: round trips of every kind, backups, damage,
 * refused access and failed writes. Most tests write through one SaveFile and read through another
 * on the same folder, so that the second has to parse what storage holds. WriteRaw and Slurp go
 * round SaveFile to plant damaged bytes and to compare what was kept. A file may be missing,
 * damaged, readable with bad entries, or closed to the user, and the tests pin down how reads,
 * writes and restores differ between these states.
 */
#include "storage/SaveFile.h"

#include "engine/Log.h"

#include "StorageFixture.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

namespace purrfall {
namespace {

// Reads the raw bytes without SaveFile's parsing, so damaged content can be compared exactly.
// Binary mode keeps line ends and zero bytes as they are. An empty file and one that can't be
// opened both give an empty string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Fills each cell with a value that tells its place, so swapped rows and columns or a shifted cell
// show up. Cell (0, 0) holds -7 and cell (10, 20) holds 10 * 100 + 20 - 7 = 1013. Values stay
// distinct for up to 100 columns.
IntGrid Numbered(int rows, int columns) {
    IntGrid grid(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid.Set(r, c, r * 100 + c - 7);
    return grid;
}

class SaveFileTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Log::SetEcho(false);
    }
    void TearDown() override {
        // The echo setting belongs to Log and not to the fixture, so it is put back here or it
        // would carry over into later tests.
        Log::SetEcho(true);
        DataFolderTest::TearDown();
    }

    // Replaces the whole file with the given bytes, valid or not. The stream is a temporary that
    // closes at the end of the statement, so the text is on file before the next line of a test
    // reads it.
    void WriteRaw(const std::string& text) {
        std::ofstream(folder / SaveFile::FILE_NAME, std::ios::binary) << text;
    }
};

TEST_F(SaveFileTest, EveryKindRoundTripsThroughTheFile) {
    {
        SaveFile save(folder);
        EXPECT_FALSE(save.FileExists());
        save.WriteInt("CoinNumber", 200);
        save.WriteInt("Lowest", INT_MIN);
        save.WriteInt("Highest", INT_MAX);
        save.WriteBool("TutorialCheck", true);
        save.WriteBool("PlayOpenCheck_H", false);
        // Compared with exact equality below, so the stored text must carry enough digits to give
        // back the same float.
        save.WriteFloat("RankNumber_N", 12.345678f);
        save.WriteFloat("Tiny", std::numeric_limits<float>::denorm_min());
        // JSON has no number for infinity or NaN, so these two pass only if the file stores them
        // in some other form that the reader knows.
        save.WriteFloat("Unranked", std::numeric_limits<float>::infinity());
        save.WriteFloat("NoEntries", std::numeric_limits<float>::quiet_NaN());
        save.WriteString("ResetTime", "2026-12-29 23:59:30");
        // Mixes multi-byte characters with a quote, a backslash and a newline, the last three of
        // which must be escaped inside a JSON string.
        save.WriteString("Name", "고양이 \"ねこ\" \\ 猫\n");
        save.WriteString("Empty", "");
        save.WriteIntArray("BackgroundData", {1, 0, 2, -3, 0, 0, 0, 0, 0, 99});
        save.WriteIntArray("NoArray", {});
        save.WriteIntGrid("CatAcc1Data", Numbered(11, 21));
        save.WriteIntGrid("NoGrid", IntGrid());
        save.WriteInt("CoinNumber", 215);  // replacing keeps one value
        EXPECT_TRUE(save.FileExists());
    }
    SaveFile save(folder);  // a new reader parses what is on storage
    EXPECT_EQ(save.ReadInt("CoinNumber"), 215);
    EXPECT_EQ(save.ReadInt("Lowest"), INT_MIN);
    EXPECT_EQ(save.ReadInt("Highest"), INT_MAX);
    EXPECT_TRUE(save.ReadBool("TutorialCheck"));
    EXPECT_FALSE(save.ReadBool("PlayOpenCheck_H"));
    EXPECT_EQ(save.ReadFloat("RankNumber_N"), 12.345678f);
    EXPECT_EQ(save.ReadFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(save.ReadFloat("Unranked"), std::numeric_limits<float>::infinity());
    // NaN is equal to nothing, itself included, so an equality check would fail even on a correct
    // read.
    EXPECT_TRUE(std::isnan(save.ReadFloat("NoEntries")));
    EXPECT_EQ(save.ReadString("ResetTime"), "2026-12-29 23:59:30");
    EXPECT_EQ(save.ReadString("Name"), "고양이 \"ねこ\" \\ 猫\n");
    EXPECT_EQ(save.ReadString("Empty"), "");
    EXPECT_EQ(save.ReadIntArray("BackgroundData"), (std::vector<int>{1, 0, 2, -3, 0, 0, 0, 0, 0, 99}));
    EXPECT_TRUE(save.ReadIntArray("NoArray").empty());
    IntGrid grid = save.ReadIntGrid("CatAcc1Data");
    EXPECT_EQ(grid.Rows(), 11);
    EXPECT_EQ(grid.Columns(), 21);
    EXPECT_EQ(grid, Numbered(11, 21));
    EXPECT_EQ(save.ReadIntGrid("NoGrid"), IntGrid());
    EXPECT_TRUE(save.KeyExists("CoinNumber"));
    EXPECT_FALSE(save.KeyExists("coinnumber")) << "keys are case-sensitive";
}

TEST_F(SaveFileTest, MissingKeysAndOtherKindsFailWhileFallbacksCoverOnlyMissingKeys) {
    SaveFile save(folder);
    EXPECT_FALSE(save.KeyExists("CoinNumber")) << "no file yet";
    EXPECT_EQ(save.ReadIntOr("VibrationSetting", 1), 1);
    EXPECT_THROW(save.ReadInt("CoinNumber"), SaveFileError);

    save.WriteInt("Int", 5);
    save.WriteBool("Bool", true);
    save.WriteFloat("Float", 1.0f);
    save.WriteString("String", "5");
    save.WriteIntArray("Array", {5});
    save.WriteIntGrid("Grid", IntGrid(1, 1, 5));

    // Each read must throw. The last two entries pass a fallback for a key that exists with
    // another kind: the fallback must not hide the mismatch.
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"missing int", [&] { save.ReadInt("RatingCheck"); }},
        {"missing grid", [&] { save.ReadIntGrid("CatAcc4Data"); }},
        {"int as bool", [&] { save.ReadBool("Int"); }},
        {"int as float", [&] { save.ReadFloat("Int"); }},
        {"bool as int", [&] { save.ReadInt("Bool"); }},
        {"float as int", [&] { save.ReadInt("Float"); }},
        {"string as int", [&] { save.ReadInt("String"); }},
        {"array as grid", [&] { save.ReadIntGrid("Array"); }},
        {"grid as array", [&] { save.ReadIntArray("Grid"); }},
        {"other kind, even with a fallback", [&] { save.ReadBoolOr("Int", true); }},
        {"other kind, even with a fallback", [&] { save.ReadStringOr("Grid", "x"); }},
    };
    // The handler for StorageFullError has to come first because it is the derived type; below
    // SaveFileError it would never run. Reaching the empty handler is the pass, and a read that
    // returns runs into ADD_FAILURE.
    for (const auto& [what, read] : reads) {
        try {
            read();
            ADD_FAILURE() << what << " did not fail";
        } catch (const StorageFullError&) {
            ADD_FAILURE() << what << " claimed a full storage";
        } catch (const SaveFileError&) {
        }
    }

    // The stored 5 wins over the fallback 1. The next four keys were never written, so they give
    // their fallbacks.
    EXPECT_EQ(save.ReadIntOr("Int", 1), 5);
    EXPECT_EQ(save.ReadBoolOr("GuidelineSetting", true), true);
    EXPECT_EQ(save.ReadFloatOr("RankNumber_S", 100.0f), 100.0f);
    EXPECT_EQ(save.ReadStringOr("ResetTime", "never"), "never");
    EXPECT_EQ(save.ReadIntArrayOr("BackgroundColorData", {0, 0}), (std::vector<int>{0, 0}));
    EXPECT_EQ(save.ReadIntGridOr("Grid", IntGrid()), IntGrid(1, 1, 5));
}

// The backup is only ever a sound file, and restoring it keeps it, so it stays the fallback.
TEST_F(SaveFileTest, BackupIsMadeOnlyOfASoundFileAndOutlivesItsRestore) {
    SaveFile save(folder);
    EXPECT_FALSE(save.MakeBackup()) << "nothing to back up yet";
    EXPECT_FALSE(save.RestoreBackup());

    save.WriteInt("CoinNumber", 200);
    ASSERT_TRUE(save.MakeBackup());
    EXPECT_TRUE(std::filesystem::exists(folder / "SaveFile.es3.bac"));
    // Both writes come after the backup, so a restore must undo them: CoinNumber goes from 999
    // back to 200, and Item1Number disappears because the backup replaces the file rather than
    // merging into it.
    save.WriteInt("CoinNumber", 999);
    save.WriteInt("Item1Number", 3);

    EXPECT_TRUE(save.RestoreBackup());
    EXPECT_EQ(save.ReadInt("CoinNumber"), 200);
    EXPECT_FALSE(save.KeyExists("Item1Number"));
    EXPECT_TRUE(save.BackupExists());
    EXPECT_TRUE(save.RestoreBackup()) << "the backup stays until a sound save replaces it";

    // Neither an unreadable file nor one with a bad entry replaces a good backup.
    for (const char* damaged :
         {"{\"CoinNumber\": {\"type\": \"int\", \"val",
          "{\"CoinNumber\": {\"type\": \"int\", \"value\": 5}, \"X\": {\"type\": \"money\", "
          "\"value\": 1}}"}) {
        WriteRaw(damaged);
        // The first text breaks off inside an entry and doesn't parse. The second is valid JSON
        // whose X entry has an unknown type, so the file is readable but not sound. If either had
        // been copied over the backup, the restore below could not bring back 200.
        EXPECT_FALSE(save.MakeBackup()) << damaged;
        // A second SaveFile does the restoring, so the read through save on the next line also
        // shows that it notices the replaced file.
        EXPECT_EQ(SaveFile(folder).RestoreBackup(), true);
        EXPECT_EQ(save.ReadInt("CoinNumber"), 200);
    }

    // A damaged backup is never restored.
    std::ofstream(folder / "SaveFile.es3.bac") << "[1, 2";
    // Gives the current file a value that differs from the backup's 200, so the failed restore can
    // be seen to leave it alone.
    save.WriteInt("CoinNumber", 50);
    EXPECT_FALSE(save.RestoreBackup());
    EXPECT_EQ(save.ReadInt("CoinNumber"), 50);
}

TEST_F(SaveFileTest, WholeTextTravelsByteForByteAndReplacesTheFile) {
    SaveFile source(folder / "phone");
    EXPECT_THROW(source.ReadText(), SaveFileError) << "no file, no text";
    source.WriteInt("CoinNumber", 4321);
    source.WriteIntGrid("CatAcc2Data", Numbered(11, 19));
    source.WriteString("ResetTime", "2026-01-02 03:04:05");
    const std::string text = source.ReadText();

    SaveFile target(folder / "tablet");
    target.WriteInt("CoinNumber", 1);
    target.WriteBool("TutorialCheck", true);
    target.ReplaceText(text);
    // The text must match exactly, not just in its values: ReplaceText may not reorder or reformat
    // what it was given.
    EXPECT_EQ(target.ReadText(), text);
    EXPECT_EQ(target.ReadInt("CoinNumber"), 4321);
    EXPECT_EQ(target.ReadIntGrid("CatAcc2Data"), Numbered(11, 19));
    EXPECT_FALSE(target.KeyExists("TutorialCheck")) << "the whole file was replaced";
    EXPECT_EQ(SaveFile(folder / "tablet").ReadString("ResetTime"), "2026-01-02 03:04:05");

    // A text that is not a save file (a wrong passphrase decrypts to noise) is refused; the file stays.
    for (const char* refused : {"", "\x13\x9f garbage", "[1,2,3]", "{\"CoinNumber\": 5}"}) {
        // The last text is a valid JSON object, but its entry is a bare 5 with no type and value.
        // A file on storage with such an entry still opens without it; ReplaceText is stricter and
        // refuses the whole text, so sound data is never swapped for a partly bad one.
        EXPECT_THROW(target.ReplaceText(refused), SaveFileError) << refused;
        EXPECT_EQ(target.ReadText(), text);
    }
}

TEST_F(SaveFileTest, GarbageFileFailsReadsCleanlyAndIsKeptWhenANewFileBegins) {
    // The second text is built with an explicit length of 10, which keeps its two trailing zero
    // bytes; from the bare literal the string would end before them.
    const std::string garbage[] = {
        "",
        std::string("\x89PNG\r\n\x1a\n\x00\x00", 10),
        "{\"CoinNumber\": {\"type\": \"int\", \"value\": 20",
        "[]",
        // Larger than any save: damaged without being read.
        "{\"Name\": {\"type\": \"string\", \"value\": \"" + std::string(SaveFile::MAX_BYTES, 'a') + "\"}}",
    };
    for (const std::string& text : garbage) {
        // The last text is longer than MAX_BYTES, so messages show only its first 40 characters.
        const std::string shown = text.substr(0, 40);
        WriteRaw(text);
        SaveFile save(folder);
        EXPECT_TRUE(save.FileExists()) << shown;
        EXPECT_FALSE(save.FileReadable()) << shown;
        EXPECT_FALSE(save.Damage().empty()) << shown;
        EXPECT_THROW(save.KeyExists("CoinNumber"), SaveFileError) << shown;
        EXPECT_THROW(save.ReadInt("CoinNumber"), SaveFileError) << shown;
        // A fallback stands for a missing key, not for an unreadable file. Returning 0 here would
        // make a damaged save look like a new one.
        EXPECT_THROW(save.ReadIntOr("CoinNumber", 0), SaveFileError) << shown;

        // The write itself moves the damaged file aside and starts a new one; no call to
        // SetAsideDamaged is needed first.
        save.WriteInt("CoinNumber", 7);
        EXPECT_EQ(save.ReadInt("CoinNumber"), 7);
        ASSERT_FALSE(save.DamagedCopies().empty());
        // The newest copy comes first, so copies from earlier rounds don't get in the way.
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole oversized text.
        EXPECT_TRUE(Slurp(save.DamagedCopies().front()) == text) << shown;
    }
}

// Every copy set aside has a name of its own: the next damage never writes over the last, and only the
// newest five stay.
TEST_F(SaveFileTest, EachDamagedCopyIsKeptUnderItsOwnNameTheNewestFive) {
    SaveFile save(folder);
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) {
        WriteRaw("damage number " + std::to_string(i));
        ASSERT_TRUE(save.SetAsideDamaged());
        EXPECT_FALSE(save.FileExists());
        const std::filesystem::path newest = save.DamagedCopies().front();
        EXPECT_EQ(Slurp(newest), "damage number " + std::to_string(i));
        EXPECT_NE(newest.filename().string().find("SaveFile.es3.damaged-"), std::string::npos) << newest;
        // Names are collected as each copy is made, since the oldest two are gone by the end and
        // their names must be checked for reuse too.
        names.push_back(newest.filename().string());
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u) << "no name is used twice";
    const std::vector<std::filesystem::path> kept = save.DamagedCopies();
    ASSERT_EQ(kept.size(), 5u);
    // Newest first: the seven rounds write 0 to 6, so kept[0] holds number 6 and kept[4] holds
    // number 2, while 0 and 1 have been dropped.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Slurp(kept[std::size_t(i)]), "damage number " + std::to_string(6 - i));
}

// What is not a regular file is refused at once and read no further than the limit: a link to an endless
// device, a pipe nobody writes (which would hold an open that waits), a folder.
TEST_F(SaveFileTest, WhatIsNotARegularFileIsRefusedWithoutWaitingAndTheBackupStandsIn) {
    SaveFile good(folder);
    good.WriteInt("CoinNumber", 321);
    ASSERT_TRUE(good.MakeBackup());
    const std::filesystem::path path = folder / SaveFile::FILE_NAME;
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_symlink("/dev/zero", path); },
        [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
        [&] { std::filesystem::create_directory(path); },
    };
    for (const auto& make : makers) {
        // Each round ends with the backup restored to this path, so there is a regular file to
        // clear before the next special one is made. The first round clears the save written by
        // good.
        std::filesystem::remove(path);
        make();
        SaveFile save(folder);
        EXPECT_TRUE(save.FileExists());
        EXPECT_FALSE(save.FileReadable());
        EXPECT_FALSE(save.AccessDenied()) << "damage, not a refusal";
        EXPECT_NE(save.Damage().find("not a regular file"), std::string::npos) << save.Damage();
        EXPECT_THROW(save.ReadText(), SaveFileError);
        // Setting aside must move the link, pipe or folder itself without reading it, which frees
        // the path for the restore.
        ASSERT_TRUE(save.SetAsideDamaged());
        ASSERT_TRUE(save.RestoreBackup());
        EXPECT_EQ(save.ReadInt("CoinNumber"), 321);
        // Handles all three kinds: a folder is removed with its content, and a symbolic link is
        // removed without following it to its target.
        std::filesystem::remove_all(save.DamagedCopies().front());
    }
    // A backup that is no regular file is no backup.
    std::filesystem::remove(good.BackupPath());
    std::filesystem::create_symlink("/dev/zero", good.BackupPath());
    EXPECT_FALSE(SaveFile(folder).RestoreBackup());
}

// A save this user may not open is not damage: it is neither moved nor written over, and kept in memory
// the game reads and writes memory only.
TEST_F(SaveFileTest, ASaveThatMayNotBeOpenedIsLeftAsItIsAndPlayedFromMemory) {
    SaveFile owner(folder);
    owner.WriteInt("CoinNumber", 900);
    ASSERT_TRUE(owner.MakeBackup());
    // The backup holds 900 and the save 950, so a later read tells which of the two it came from.
    owner.WriteInt("CoinNumber", 950);
    const std::string text = owner.ReadText();
    const std::filesystem::path path = owner.Path();
    std::filesystem::permissions(folder, std::filesystem::perms::all);  // the other user may write here
    // The folder stays writable while the file is closed, so the other user could still rename or
    // replace the file. Only SaveFile's own rules keep it in place, and that is what the checks
    // below rely on.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_TRUE(PassesAsOtherUser([&] {
        SaveFile save(folder);
        EXPECT_TRUE(save.FileExists());
        EXPECT_TRUE(save.AccessDenied());
        EXPECT_FALSE(save.FileReadable());
        EXPECT_THROW(save.WriteInt("CoinNumber", 1), SaveFileAccessError) << "never written over";
        // Order matters here: before this call a write throws, and after it the same kind of write
        // succeeds but reaches memory only. RestoreBackup then loads 900 without touching the
        // closed save.
        save.KeepInMemory();
        EXPECT_FALSE(save.SetAsideDamaged());
        EXPECT_TRUE(save.RestoreBackup()) << "the backup, read into memory";
        EXPECT_EQ(save.ReadInt("CoinNumber"), 900);
        save.WriteInt("CoinNumber", 1000);
        EXPECT_EQ(save.ReadInt("CoinNumber"), 1000);
        EXPECT_FALSE(save.MakeBackup());
    }));
    // The owner needs read permission back before the file can be compared with the text saved
    // above.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Slurp(path), text);
    EXPECT_EQ(SaveFile(folder).ReadInt("CoinNumber"), 950);
    EXPECT_TRUE(owner.DamagedCopies().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "the save and its backup";
    EXPECT_EQ(SaveFile(folder).ReadIntOr("CoinNumber", 0), 950);
}

// One bad entry costs that entry, never the rest of the file.
TEST_F(SaveFileTest, BadEntriesAreLeftOutAndTheSoundOnesStillRead) {
    // In turn: an unknown type; 2 to the power of 32, which is too large for an int and would
    // become 0 if cut to 32 bits; a fraction in an int; grid rows of lengths 2 and 1; an extra
    // member; and a value that isn't an object.
    const char* bad[] = {
        "{\"type\": \"money\", \"value\": 200}",
        "{\"type\": \"int\", \"value\": 4294967296}",
        "{\"type\": \"int\", \"value\": 2.5}",
        "{\"type\": \"intGrid\", \"value\": [[0, 1], [0]]}",
        "{\"type\": \"string\", \"value\": \"cat\", \"extra\": 1}",
        "200",
    };
    for (const char* entry : bad) {
        WriteRaw(std::string("{\"Item1Number\": {\"type\": \"int\", \"value\": 9}, \"CoinNumber\": ") +
                 entry + "}");
        SaveFile save(folder);
        EXPECT_TRUE(save.FileReadable()) << entry;
        EXPECT_FALSE(save.FileSound()) << entry;
        ASSERT_EQ(save.RejectedEntries().size(), 1u) << entry;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the key.
        EXPECT_EQ(save.RejectedEntries()[0].rfind("CoinNumber: ", 0), 0u) << save.RejectedEntries()[0];
        EXPECT_FALSE(save.KeyExists("CoinNumber")) << entry;
        EXPECT_EQ(save.ReadInt("Item1Number"), 9) << entry;
        // Gives the rejected key a sound value. The write must also carry over Item1Number, which
        // the fresh reader below confirms.
        save.WriteInt("CoinNumber", 7);
        EXPECT_TRUE(save.FileSound()) << "the write leaves only sound entries";
        EXPECT_EQ(SaveFile(folder).ReadInt("Item1Number"), 9);
    }
}

// Two SaveFile objects share one file. The first wrote 10 itself, so it reads 20 only if it
// notices that the other has changed the file since.
TEST_F(SaveFileTest, ReadsSeeTheFileAsChangedByAnotherWriter) {
    SaveFile game(folder);
    SaveFile cloud(folder);
    game.WriteInt("CoinNumber", 10);
    EXPECT_EQ(cloud.ReadInt("CoinNumber"), 10);
    cloud.WriteInt("CoinNumber", 20);
    EXPECT_EQ(game.ReadInt("CoinNumber"), 20);
    game.WriteInt("Item1Number", 5);
    EXPECT_EQ(cloud.ReadInt("CoinNumber"), 20) << "a write starts from the file on storage, not a stale copy";
}

// Every refusal of storage leaves the previous file intact and readable; only a full device (or quota)
// is reported as full storage.
TEST_F(SaveFileTest, RefusedWritesKeepTheOldFileAndOnlyAFullDeviceReportsFull) {
    using Call = FailingFileLayer::Call;
    struct Case {
        Call call;
        int error;
        bool full;
    };
    // A lack of space counts as full at whichever of the four calls it appears, and an exceeded
    // quota (EDQUOT) counts too. The I/O, permission and cross-device errors must come out as
    // plain SaveFileError, or the player would be told to free space for nothing.
    const Case cases[] = {{Call::Write, ENOSPC, true}, {Call::Open, ENOSPC, true},
                          {Call::Fsync, ENOSPC, true}, {Call::Rename, ENOSPC, true},
                          {Call::Write, EDQUOT, true}, {Call::Write, EIO, false},
                          {Call::Open, EACCES, false}, {Call::Rename, EXDEV, false}};
    FailingFileLayer layer;
    SaveFile save(folder, layer);
    save.WriteInt("CoinNumber", 100);
    save.WriteIntGrid("CatAcc1Data", Numbered(11, 21));
    const std::string before = save.ReadText();

    for (const Case& c : cases) {
        // Arms a single refusal. Nothing resets the layer afterwards, yet the last write of this
        // test succeeds.
        layer.FailNext(c.call, c.error);
        bool reportedFull = false;
        bool failed = false;
        try {
            save.WriteInt("CoinNumber", 555);
        } catch (const StorageFullError&) {
            reportedFull = failed = true;
        } catch (const SaveFileError&) {
            failed = true;
        }
        SCOPED_TRACE(std::strerror(c.error));
        EXPECT_TRUE(failed);
        EXPECT_EQ(reportedFull, c.full);
        EXPECT_EQ(save.ReadText(), before);
        EXPECT_EQ(save.ReadInt("CoinNumber"), 100) << "memory agrees with storage";
        // This reader doesn't use the failing layer or the first object's memory, so it shows what
        // the file really holds.
        EXPECT_EQ(SaveFile(folder).ReadIntGrid("CatAcc1Data"), Numbered(11, 21));
        EXPECT_EQ(TemporaryFilesIn(folder), 0);
    }

    // Replacing the text and making a backup must report a full device just as a single write
    // does, and the failed backup must not leave a partial file that counts as one.
    layer.FailNext(Call::Write, ENOSPC);
    EXPECT_THROW(save.ReplaceText(before), StorageFullError);
    layer.FailNext(Call::Write, ENOSPC);
    EXPECT_THROW(save.MakeBackup(), StorageFullError);
    EXPECT_FALSE(save.BackupExists());
    save.WriteInt("CoinNumber", 555);  // storage freed again
    EXPECT_EQ(SaveFile(folder).ReadInt("CoinNumber"), 555);
}

}  // namespace
}  // namespace purrfall
