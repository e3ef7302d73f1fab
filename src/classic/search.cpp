#include "classic/search.h"

#include "classic/history.h"
#include "eval/evaluation.h"

namespace tarn {

Search::Search(const EvaluationParameters& parameters, HashTable& table)
    : evaluation(std::make_unique<Evaluation>(parameters)),
      hashTable(&table),
      history(&processHistory()) {
    // Every line starts empty, so a hash hit before any search appends nothing.
    for (int p = 0; p < MAX_LINE; ++p) pvLength[p] = p;
}

Search::~Search() = default;

void Search::clearHashTable() {
    hashTable->clear();
}

void Search::updatePV(const Move& move) {
    const int p = ply;
    pvTable[p][p] = move;
    const int end = pvLength[p + 1];
    for (int i = p + 1; i < end; ++i) pvTable[p][i] = pvTable[p + 1][i];
    pvLength[p] = end;
}

}  // namespace tarn
