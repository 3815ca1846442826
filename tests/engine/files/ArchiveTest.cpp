/*
 * Exercises reads of game files through attached .pak archives and the fallback to loose files on
 * disk. A test writes a pak and sometimes disk files into the fixture's folder, attaches the pak
 * to engine->Archive, then asks for paths relative to that folder. The static VGE calls try the
 * archives first and the disk second, while calls on engine->Archive answer from the archives
 * alone, so comparing the two tells which source served a file. A pak has to be written before it
 * is attached, because attaching is what builds its index.
 */
#include <string>
#include <tuple>

#include "foundation/tv3d65/core/CTVEngine.h"
#include "tests/support/ArchiveTestSupport.h"
#include "tests/support/Archives.h"

namespace {

using velmor::test::ArchiveTest;
using velmor::test::BuildStoredZip;
using VGE = VelmorGraphicsEngine;

TEST_F(ArchiveTest, AnArchiveServesTheFolderOfItsName) {
  // Entry names repeat the archive's own name as their first folder. Data/Meshes/crate.x is
  // therefore looked up in Data/Meshes.pak as Meshes/crate.x: only the folder holding the pak is
  // dropped from the request.
  MakePak("Data/Meshes.pak", {{"Meshes/crate.x", "crate"}, {"Meshes/Sub/Wall.PNG", "wall"}});
  engine->Archive->AttachArchive("Data/Meshes.pak");
  EXPECT_NE(Log().find("OPENING ATTACHED ARCHIVE " + dir.Dir() + "Data/Meshes.pak"),
            std::string::npos);

  EXPECT_EQ(Text(VGE::ReadStream("Data/Meshes/crate.x")), "crate");
  // Backslashes name the same file.
  for (const char* name : {"Data/Meshes/Sub/Wall.PNG", "Data\\Meshes\\Sub\\Wall.PNG"}) {
    EXPECT_EQ(Text(VGE::ReadFile(name)), "wall") << name;
    // Type 1 is the answer for a file found in an archive, and 0 for one found nowhere.
    EXPECT_EQ(VGE::GetFileType(name), 1) << name;
    EXPECT_EQ(VGE::GetFileSize(name), 4) << name;
  }
  std::string inArchive;
  ASSERT_NE(engine->Archive->FindArchivedFile("Data/Meshes/crate.x", inArchive), nullptr);
  EXPECT_EQ(inArchive, "Meshes/crate.x");
  auto bank = VGE::LoadBank("Data/Meshes/crate.x");
  ASSERT_NE(bank, nullptr);
  // Building the string from the iterator range compares the length as well, so a stray terminator
  // or padding byte in the bank would fail here.
  EXPECT_EQ(std::string(bank->Bytes().begin(), bank->Bytes().end()), "crate");
  EXPECT_EQ(engine->Archive->StreamAvailable("Data/Meshes/none.x"), 0);
  EXPECT_EQ(VGE::ReadStream("Data/Meshes/none.x"), nullptr);
  // A missing file has size -1, which keeps it distinct from an empty file of size 0.
  EXPECT_EQ(VGE::GetFileSize("Data/Meshes/none.x"), -1);
  EXPECT_EQ(VGE::GetFileType("Data/Meshes/none.x"), 0);
}

// A request data/A/x.png is not found when the archive Data/A.pak stores A/x.png: the index is
// case-sensitive, and such a request falls back to the disk, whose lookups ignore case.
TEST_F(ArchiveTest, TheIndexIsCaseSensitiveAndOtherCasesFallBackToTheDisk) {
  MakePak("Data/A.pak", {{"A/x.png", "packed"}, {"A/Sub/Wall.PNG", "wall"}});
  engine->Archive->AttachArchive("Data/A.pak");
  std::string inArchive;
  EXPECT_EQ(engine->Archive->FindArchivedFile("data/A/x.png", inArchive), nullptr);
  EXPECT_EQ(engine->Archive->StreamAvailable("data/A/x.png"), 0);
  // Each name changes the case of a different part: the folder holding the pak, the entry's file
  // name, and the folder named after the pak. No disk copy exists yet, so the fallback finds
  // nothing either.
  for (const char* name : {"data/A/x.png", "Data/A/X.PNG", "Data/a/x.png"}) {
    EXPECT_EQ(VGE::ReadStream(name), nullptr) << name;
    EXPECT_EQ(VGE::GetFileType(name), 0) << name;
  }
  EXPECT_EQ(VGE::GetFileType("Data/A/sub/wall.png"), 0);
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/x.png")), "packed");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/Sub/Wall.PNG")), "wall");

  // The disk copy has to come after the checks above, since it would satisfy the names they expect
  // to miss.
  Put("Data/A/x.png", "on disk");
  for (const char* name : {"data/A/x.png", "DATA/a/X.png"}) {
    EXPECT_EQ(Text(VGE::ReadStream(name)), "on disk") << name;
  }
  // With both copies present, the exact spelling still reaches the archive, so the case of a
  // request can decide which content is returned.
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/x.png")), "packed");
}

TEST_F(ArchiveTest, DiskIsTheFallbackAndArchivesComeFirst) {
  MakePak("Data/A.pak", {{"A/both.txt", "from archive"}});
  Put("Data/A/both.txt", "from disk");
  Put("Data/A/disk.txt", "only on disk");
  // Shares the archive's stem but lies in Data, not in Data/A, so the archive has no claim on it.
  Put("Data/A.txt", "beside the archive");
  engine->Archive->AttachArchive("Data/A.pak");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/both.txt")), "from archive");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/disk.txt")), "only on disk");
  EXPECT_EQ(Text(VGE::ReadStream("data/a/DISK.txt")), "only on disk");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A.txt")), "beside the archive");
  EXPECT_EQ(VGE::GetFileSize("Data/A/disk.txt"), 12);

  // Without an archive set, everything comes from disk.
  engine->Archive.reset();
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/both.txt")), "from disk");
  // ReadStream is static and keeps serving the disk even when no engine exists.
  engine.reset();
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/both.txt")), "from disk");
}

// A file that the archive of its folder does not hold is named in the 3D engine's log, not the
// debug log, and is then looked for on the disk.
TEST_F(ArchiveTest, AFileMissingFromItsArchiveIsNamedInTheEngineLog) {
  OpenEngineLog();
  engine->TVEngine = CTVEngine::Create();
  MakePak("Data/A.pak", {{"A/x.txt", "ax"}});
  Put("Data/A/disk.txt", "on disk");
  engine->Archive->AttachArchive("Data/A.pak");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/disk.txt")), "on disk");
  EXPECT_NE(EngineLog().find("File not found in archive:Data/A/disk.txt"), std::string::npos)
      << EngineLog();
  EXPECT_EQ(Log().find("File not found in archive"), std::string::npos);
}

TEST_F(ArchiveTest, EachArchiveServesOnlyItsOwnFolder) {
  // Only A/x.txt sits under the archive's own folder. B/y.txt corresponds to a path in B's folder
  // and A.txt to a path beside the pak, so neither can be reached.
  MakePak("Data/A.pak", {{"A/x.txt", "ax"}, {"B/y.txt", "misplaced"}, {"A.txt", "top"}});
  MakePak("Data/B.pak", {{"B/z.txt", "bz"}});
  engine->Archive->AttachArchive("Data/A.pak");
  engine->Archive->AttachArchive("Data/B.pak");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/x.txt")), "ax");
  EXPECT_EQ(Text(VGE::ReadStream("Data/B/z.txt")), "bz");
  EXPECT_EQ(VGE::ReadStream("Data/B/y.txt"),
            nullptr);                                 // lies in B's folder, so only B.pak is asked
  EXPECT_EQ(VGE::ReadStream("Data/A.txt"), nullptr);  // beside the archives, never in them
  // Counts registered archives, not entries: the two paks hold four entries between them.
  EXPECT_EQ(engine->Archive->ArchivedFiles->Count(), 2u);
}

TEST_F(ArchiveTest, AttachingAgainReindexesWithOneRegistration) {
  MakePak("Data/A.pak", {{"A/old.txt", "old"}});
  engine->Archive->AttachArchive("Data/A.pak");
  MakePak("Data/A.pak", {{"A/new.txt", "new"}});
  // This spelling reduces to Data/A.pak, so the second attach replaces the first registration and
  // its index instead of adding another.
  engine->Archive->AttachArchive("./Data/../Data/A.pak");
  EXPECT_EQ(engine->Archive->ArchivedFiles->Count(), 1u);
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/new.txt")), "new");
  EXPECT_EQ(VGE::ReadStream("Data/A/old.txt"), nullptr);

  engine->Archive->RemoveArchive("Data/A.pak");
  EXPECT_EQ(engine->Archive->ArchivedFiles->Count(), 0u);
  EXPECT_EQ(VGE::ReadStream("Data/A/new.txt"), nullptr);
}

TEST_F(ArchiveTest, EntriesWithoutExtensionAreNotServed) {
  // "A/dot." has a dot but nothing after it, which counts as no extension.
  MakePak("Data/A.pak",
          {{"A/README", "r"}, {"A/folder/", ""}, {"A/dot.", "d"}, {"A/ok.txt", "ok"}});
  engine->Archive->AttachArchive("Data/A.pak");
  EXPECT_EQ(VGE::GetFileType("Data/A/README"), 0);
  EXPECT_EQ(VGE::GetFileType("Data/A/folder/"), 0);
  EXPECT_EQ(VGE::GetFileType("Data/A/dot."), 0);
  EXPECT_EQ(VGE::GetFileType("Data/A/ok.txt"), 1);
}

TEST_F(ArchiveTest, WithNothingAttachedLookupsAreSilent) {
  Put("Data/A/x.txt", "x");
  // The file exists on disk, yet the archive's own calls return null because they do not fall
  // back.
  EXPECT_EQ(engine->Archive->OpenStream("Data/A/x.txt"), nullptr);
  EXPECT_EQ(engine->Archive->OpenBank("Data/A/x.txt"), nullptr);
  EXPECT_EQ(engine->Archive->StreamAvailable("Data/A/x.txt"), 0);
  engine->Archive->AttachArchive("Data/Missing.pak");  // skipped silently
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/x.txt")), "x");
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Errors(), "");
}

TEST_F(ArchiveTest, ACorruptArchiveIsReportedAndTheDiskServes) {
  MakePak("Data/A.pak", {{"A/x.txt", std::string(4000, 'x')}});
  std::string pak = dir.File("Data/A.pak");
  std::string bytes = velmor::test::ReadFile(pak);
  // A ZIP ends with the record that locates its directory, so cutting off the second half leaves
  // no way to list the entries.
  velmor::test::WriteFile(pak, bytes.substr(0, bytes.size() / 2));
  Put("Data/A/x.txt", "disk copy");
  engine->Archive->AttachArchive("Data/A.pak");
  EXPECT_NE(Errors().find("**Severe Warning** - Archive(" + dir.Dir() +
                          "Data/A.pak) Appears to be corrupted!"),
            std::string::npos);
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/x.txt")), "disk copy");
  EXPECT_EQ(engine->Archive->ArchivedFiles->Count(), 1u);  // stays registered, serves nothing
}

TEST_F(ArchiveTest, ABadEntryIsLoggedAndNeverHandedOutPartially) {
  Put("Data/A.pak", BuildStoredZip({{"A/bad.txt", "tampered", false, true},
                                    {"A/../../evil.txt", "x"},
                                    {"A/good.txt", "good"}}));
  engine->Archive->AttachArchive("Data/A.pak");
  const std::string pak = dir.Dir() + "Data/A.pak";
  EXPECT_EQ(engine->Archive->OpenStream("Data/A/bad.txt"), nullptr);
  EXPECT_EQ(VGE::ReadStream("Data/A/bad.txt"), nullptr);
  EXPECT_EQ(VGE::LoadBank("Data/A/bad.txt"), nullptr);
  EXPECT_NE(Errors().find("ZIP archive " + pak + ": entry \"A/bad.txt\": CRC mismatch"),
            std::string::npos)
      << Errors();
  EXPECT_NE(Errors().find("ZIP archive " + pak + ": entry \"A/../../evil.txt\": rejected"),
            std::string::npos);
  // Joined to Data, the entry's path would climb to evil.txt in the test folder; joined to the
  // test folder, it would land one level above. Both places are checked.
  EXPECT_EQ(VGE::GetFileType("evil.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "evil.txt"));
  // One bad entry does not take the rest of its archive out of service.
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/good.txt")), "good");

  // A disk copy of the bad entry is the fallback.
  Put("Data/A/bad.txt", "disk");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/bad.txt")), "disk");
}

// An entry whose recorded size is past what its kind may hold (a script of 16 MiB and a little
// more, settings of 2 MiB) is refused before anything is inflated, so it costs no more than its
// packed bytes; the disk's copy, if any, serves instead. Kinds with no bound of their own keep the
// archive's 1 GiB.
TEST_F(ArchiveTest, AnEntryPastWhatItsKindMayHoldIsRefusedBeforeItIsInflated) {
  // Eight characters plus 16 MiB and one space give 16777225 bytes, just over the script bound.
  // The padding is whitespace, so size is the only objection to the entry.
  const std::string script = "return 1" + std::string((std::size_t{16} << 20) + 1, ' ');
  const std::string settings(std::size_t{2} << 20, ';');
  AttachPak("Data/A.pak", {{"A/big.lua", script},
                           {"A/big.ini", settings},
                           {"A/big.x", settings},
                           {"A/fits.lua", "return 2"}});
  const std::string pak = dir.Dir() + "Data/A.pak";
  // The third value is spliced into the expected message as it stands, giving for big.ini "2097152
  // bytes, beyond the 1 MiB a INI file may hold".
  for (const auto& [name, size, kind] : {std::tuple{"big.lua", script.size(), "16 MiB a LUA"},
                                         std::tuple{"big.ini", settings.size(), "1 MiB a INI"}}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("Data/A/") + name;
    EXPECT_EQ(engine->Archive->OpenStream(path), nullptr);
    EXPECT_EQ(engine->Archive->OpenBank(path), nullptr);
    EXPECT_EQ(VGE::ReadStream(path), nullptr);
    EXPECT_NE(Errors().find("Archive " + pak + ": entry A/" + name + " refused: " +
                            std::to_string(size) + " bytes, beyond the " + kind + " file may hold"),
              std::string::npos)
        << Errors();
  }
  // Comparing sizes shows that the unbounded kind arrives whole rather than cut at 1 MiB.
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/big.x")).size(), settings.size());
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/fits.lua")), "return 2");
  Put("Data/A/big.ini", "[Disk]");
  EXPECT_EQ(Text(VGE::ReadStream("Data/A/big.ini")), "[Disk]");
}

}  // namespace
