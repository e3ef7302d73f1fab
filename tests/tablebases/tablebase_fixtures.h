#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "tablebases/tablebases.h"

namespace tarn::tablebases {

inline void PrintTo(const TablebaseValue& value, std::ostream* out) {
    *out << "{wdl " << static_cast<int>(value.wdl) << ", " << value.pliesToMate << " plies}";
}

}  // namespace tarn::tablebases

namespace tarn::test {

// Where Debian's gaviotatb package puts the 3-piece tables, one folder per scheme.
inline const std::string SHIPPED_TABLES = "/usr/share/gaviotatb";
inline const std::string SHIPPED_CP4 = SHIPPED_TABLES + "/gtb4";

// A fresh directory, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarn-tablebases-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    std::filesystem::path scratch;
};

// Why the shipped tables cannot be probed here, or nothing.
inline std::optional<std::string> shippedTablesMissing() {
    if (!tablebases::hasLibrary()) return "built without the Gaviota library";
    if (!std::filesystem::is_directory(SHIPPED_CP4))
        return SHIPPED_CP4 + " is missing (Debian package gaviotatb)";
    return std::nullopt;
}

// The shipped 3-piece tables opened for each test and closed after it; the test is
// skipped where the library or the tables are missing.
class ShippedTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = shippedTablesMissing()) GTEST_SKIP() << *why;
        const tablebases::OpenResult opened = tablebases::open(SHIPPED_CP4, 4);
        ASSERT_TRUE(opened.opened()) << opened.error;
        ASSERT_EQ(opened.largestPieces, 3);
    }
    void TearDown() override { tablebases::close(); }
};

}  // namespace tarn::test
