/*
 * Writes epoch losses to text and reads them back, then feeds the reader bad lines and compares
 * its whole message. The reader returns std::nullopt for success and a reason otherwise.
 */
#include "training/loss_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarn::test {
namespace {

TEST(LossLog, ReadsBackAsWritten) {
    const std::vector<EpochLoss> written{{1, 0.0625, 0.07, 0.001, 12.5},
                                         {2, 0.05, 0.0575, 0.0003, 25}};
    std::istringstream in(lossesText(written));
    std::vector<EpochLoss> read;
    ASSERT_EQ(readLosses(in, read), std::nullopt);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].epoch, 2);
    EXPECT_EQ(read[1].training, 0.05);
    EXPECT_EQ(read[1].heldOut, 0.0575);
    // The rate is compared as a float, within a few units in the last place, while the other
    // columns must come back exactly equal.
    EXPECT_FLOAT_EQ(static_cast<float>(read[1].rate), 0.0003f);
    EXPECT_EQ(read[1].seconds, 25);
}

TEST(LossLog, LinesNotOfTheLogAreRefused) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"1 0.1 0.1 0.001\n",
         "line 1 is not 'epoch training held-out rate seconds': 1 0.1 0.1 0.001"},
        {"1 0.1 nan 0.001 2\n",
         "line 1 is not 'epoch training held-out rate seconds': 1 0.1 nan 0.001 2"},
        {"# epoch\n2 0.1 0.1 0.001 2\n", "line 2: epoch 2 out of turn"},
        {"1 0.1 0.1 0.001 2 x\n",
         "line 1 is not 'epoch training held-out rate seconds': 1 0.1 0.1 0.001 2 x"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<EpochLoss> losses;
        EXPECT_EQ(readLosses(in, losses), c.reason) << c.text;
    }
}

}  // namespace
}  // namespace tarn::test
