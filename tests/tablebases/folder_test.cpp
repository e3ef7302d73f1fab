#include "tablebases/folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <variant>

#include "tablebase_fixtures.h"

namespace tarn::tablebases {
namespace {

namespace fs = std::filesystem;

class Folder : public test::ScratchFolderTest {
  protected:
    // A folder of empty files with these names.
    fs::path folderOf(const std::string& name, std::initializer_list<const char*> files) {
        const fs::path folder = scratch / name;
        fs::create_directories(folder);
        for (const char* file : files) std::ofstream(folder / file).put('\n');
        return folder;
    }

    // The reason the folder is refused; fails the test when it is taken.
    static std::string refusal(const std::string& name) {
        const auto checked = checkFolder(name);
        if (const auto* error = std::get_if<std::string>(&checked)) return *error;
        ADD_FAILURE() << name << " was taken";
        return "";
    }

    static Compression compressionOf(const fs::path& folder) {
        const auto checked = checkFolder(folder.string());
        if (const auto* taken = std::get_if<TableFolder>(&checked)) return taken->compression;
        ADD_FAILURE() << folder << ": " << std::get<std::string>(checked);
        return Compression::UNCOMPRESSED;
    }
};

TEST_F(Folder, RefusesWhatIsNoFolderOfTables) {
    std::ofstream(scratch / "plain-file").put('\n');
    const fs::path noTables = folderOf("no-tables", {"readme.txt", "kqk.gtb.cp9", "krk.cp4"});
    fs::create_directories(scratch / "dir-only" / "kqk.gtb.cp4");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {"", "no tablebase folder given"},
        {(scratch / "missing").string(), "no such folder: " + (scratch / "missing").string()},
        {(scratch / "plain-file").string(), "not a folder: "},
        {noTables.string(), "no Gaviota tablebase files"},
        {(scratch / "dir-only").string(), "no Gaviota tablebase files"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.name).rfind(c.reason, 0), 0u) << c.name;
}

// The library splits a path at ';' and reads names into fixed buffers: such a name
// would open other folders than the one named, so it is refused before any file is read.
TEST_F(Folder, RefusesNamesTheLibraryWouldMisread) {
    const fs::path splitting = folderOf("a;b", {"kqk.gtb.cp4"});
    const fs::path link = scratch / "plain-link";
    fs::create_directory_symlink(splitting, link);
    const std::string tooLong = "/" + std::string(MAX_FOLDER_BYTES, 'x');

    EXPECT_NE(refusal(splitting.string()).find("';'"), std::string::npos);
    EXPECT_NE(refusal(link.string()).find("';'"), std::string::npos) << "through a link";
    EXPECT_NE(refusal(test::SHIPPED_CP4 + ";" + scratch.string()).find("';'"), std::string::npos);
    EXPECT_EQ(refusal(std::string("/usr\0/share", 11)), "the folder name holds a NUL byte");
    EXPECT_NE(refusal(tooLong).find("longer than"), std::string::npos);
}

TEST_F(Folder, TakesTheSchemeMostTablesUse) {
    EXPECT_EQ(compressionOf(folderOf("two", {"kqk.gtb.cp2", "krk.gtb.cp2", "kpk.gtb.cp4"})),
              Compression::CP2);
    EXPECT_EQ(compressionOf(folderOf("tie", {"kqk.gtb.cp1", "krk.gtb.cp3", "notes.txt"})),
              Compression::CP3);
    EXPECT_EQ(compressionOf(folderOf("plain", {"kqk.gtb", "krk.gtb"})), Compression::UNCOMPRESSED);
}

// What the library is given: the folder itself, absolute, links and dots resolved,
// spaces and quotes kept as they are (no shell ever reads it).
TEST_F(Folder, HandsTheLibraryTheResolvedPath) {
    const fs::path folder = folderOf("with space 'quote' $(x)", {"kqk.gtb.cp4"});
    fs::create_directory_symlink(folder, scratch / "link");
    const auto checked = checkFolder((scratch / "link" / "." / "").string());
    ASSERT_TRUE(std::holds_alternative<TableFolder>(checked)) << std::get<std::string>(checked);
    EXPECT_EQ(std::get<TableFolder>(checked).path, fs::canonical(folder).string());
    EXPECT_EQ(std::get<TableFolder>(checked).compression, Compression::CP4);
}

}  // namespace
}  // namespace tarn::tablebases
