#pragma once

// Placeholder until the search lands: just enough for the Engine to build.
#include "eval/evaluation_parameters.h"

namespace tarn {

class Search {
public:
    explicit Search(const EvaluationParameters& parameters) : parameters_(parameters) {}
    void clearHashTable() {}

private:
    EvaluationParameters parameters_;
};

}  // namespace tarn
