#pragma once

#include "evolution/tool_options.h"
#include "support/tuning_fixture.h"

namespace tarn::test {

// The tools' directory with the options they run on in a test.
class ToolTest : public TuningTest {
  protected:
    // Fast, reproducible options: a fixed clock and seed, shallow searches
    // with time to spare so that depth, not time, ends every think.
    ToolOptions options() {
        ToolOptions result;
        result.directory = directory;
        result.timePerMove = 100000;
        result.depthLimit = 1;
        result.clock = [] { return FIXED_TIME; };
        result.seed = 1234;
        result.out = &console;
        result.warnings = &warnings;
        return result;
    }
};

}  // namespace tarn::test
