/*
 * Checks that sample positions fit a table's material, and that opening a folder leaves out
 * damaged tables while the others still answer. The fixture copies the shipped tables into a
 * scratch folder, and the tests overwrite some or all of the copies before opening it. Probes take
 * only a board and answer from whichever folder was last opened with success, so the order of the
 * open calls decides what each probe sees.
 */
#include "tablebases/table_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "support/test_support.h"
#include "tablebase_fixtures.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {
namespace {

TEST(TableCheck, SamplePositionsAreLegalPositionsOfTheTablesMaterial) {
    for (const char* material : {"kqk", "kpk", "krkp", "kbnkq", "kppkp"}) {
        const std::vector<std::string> fens = samplePositions(material, 6);
        ASSERT_EQ(fens.size(), 6u) << material;
        for (const std::string& fen : fens) {
            Board board;
            EXPECT_EQ(setFromFen(board, fen), std::nullopt) << fen;
            std::string men;
            // Stops at the first blank, so that the side to move and the castling letters are not
            // counted as men. "8/8/3k4/8/8/8/8/KQ6 w - - 0 1" gives "kKQ", 3 men as in "kqk".
            for (const char c : fen.substr(0, fen.find(' ')))
                if (std::isalpha(static_cast<unsigned char>(c))) men += c;
            EXPECT_EQ(men.size(), std::string(material).size()) << fen;
        }
    }
    EXPECT_TRUE(samplePositions("notes", 6).empty());
    // The right letters in the wrong order: a material name has to start with a king.
    EXPECT_TRUE(samplePositions("qkk", 6).empty());
}

// Damaged copies of the real tables, made here: each is left out by name, the sound
// ones still answer, and no probe of the damaged material takes the process down.
class DamagedTables : public test::ScratchFolderTest {
  protected:
    void SetUp() override {
        if (const auto why = test::shippedTablesMissing()) GTEST_SKIP() << *why;
        ScratchFolderTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(test::SHIPPED_CP4))
            std::filesystem::copy_file(entry.path(), scratch / entry.path().filename());
    }
    void TearDown() override {
        // Closed before the base class cleans up, so that no table is still open from the scratch
        // folder by then.
        close();
        ScratchFolderTest::TearDown();
    }

    void damage(const char* file, const std::string& bytes) {
        std::ofstream(scratch / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::size_t sizeOf(const char* file) const {
        return static_cast<std::size_t>(std::filesystem::file_size(scratch / file));
    }
};

TEST_F(DamagedTables, RandomBytesZerosAndACutFileAreLeftOutByName) {
    std::mt19937 random(5);
    // Noise and zeros keep the length of the real file, so only the content can give them away;
    // the cut file is the reverse, real bytes at half the length. It is read before damage
    // truncates the same file.
    std::string noise(sizeOf("krk.gtb.cp4"), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::ifstream kpk(scratch / "kpk.gtb.cp4", std::ios::binary);
    std::string cut(sizeOf("kpk.gtb.cp4") / 2, '\0');
    kpk.read(cut.data(), static_cast<std::streamsize>(cut.size()));
    kpk.close();
    damage("krk.gtb.cp4", noise);
    damage("kqk.gtb.cp4", std::string(sizeOf("kqk.gtb.cp4"), '\0'));
    damage("kpk.gtb.cp4", cut);

    const OpenResult opened = open(scratch.string(), 4);
    ASSERT_TRUE(opened.opened()) << opened.error;
    // The names are expected in alphabetical order, not in the order of the damage above.
    EXPECT_EQ(opened.damaged,
              (std::vector<std::string>{"kpk.gtb.cp4", "kqk.gtb.cp4", "krk.gtb.cp4"}));
    EXPECT_EQ(damagedTablesText(opened.damaged),
              "damaged tables left out: kpk.gtb.cp4, kqk.gtb.cp4, krk.gtb.cp4");
    for (const char* fen : {"8/8/3k4/8/8/8/8/KQ6 w - - 0 1", "8/8/3k4/8/8/8/8/KR6 w - - 0 1",
                            "8/8/3k4/8/8/8/P7/K7 w - - 0 1"}) {
        const auto board = test::boardFromFen(fen);
        EXPECT_FALSE(probeDtm(*board)) << fen;
        EXPECT_FALSE(probeWdl(*board)) << fen;
        EXPECT_FALSE(bestMove(*board)) << fen;
    }
    // A draw is a real answer from the undamaged bishop table, unlike the empty results above.
    EXPECT_EQ(probeWdl(*test::boardFromFen("8/8/3k4/8/8/8/8/KB6 w - - 0 1")), Wdl::DRAW);

    // The sound tables of every scheme: nothing left out.
    for (const char* scheme : {"/gtb1", "/gtb2", "/gtb3", "/gtb4"}) {
        const OpenResult shipped = open(test::SHIPPED_TABLES + scheme, 4);
        EXPECT_TRUE(shipped.opened()) << scheme;
        EXPECT_TRUE(shipped.damaged.empty()) << scheme;
    }
    // The queen position that had no answer above is won once a folder with a sound table is open.
    EXPECT_EQ(probeWdl(*test::boardFromFen("8/8/3k4/8/8/8/8/KQ6 w - - 0 1")), Wdl::WIN);
}

// A folder of damaged tables only is refused, and the tables open before stay open.
TEST_F(DamagedTables, AFolderOfDamagedTablesOnlyIsRefused) {
    ASSERT_TRUE(open(test::SHIPPED_CP4, 4).opened());
    // The length is taken before damage truncates the file, and kbk.gtb.cp4 is rewritten at its
    // own length, so each file gets the same number of zeros whatever order the folder is listed
    // in.
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        damage(entry.path().filename().c_str(), std::string(sizeOf("kbk.gtb.cp4"), '\0'));
    const OpenResult opened = open(scratch.string(), 4);
    EXPECT_FALSE(opened.opened());
    EXPECT_EQ(opened.damaged.size(), 5u);
    // The scratch folder holds nothing but zeros by now, so this win can only come from the
    // shipped tables opened first.
    EXPECT_EQ(probeWdl(*test::boardFromFen("8/8/3k4/8/8/8/8/KQ6 w - - 0 1")), Wdl::WIN);
}

}  // namespace
}  // namespace tarn::tablebases
