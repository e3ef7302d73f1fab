#pragma once

#include <vector>

#include "workers/transport.h"

namespace tarn {

// MPI_Init on construction, MPI_Finalize on destruction, for one whole run.
class MpiSession {
  public:
    MpiSession();
    ~MpiSession();
    MpiSession(const MpiSession&) = delete;
    MpiSession& operator=(const MpiSession&) = delete;

    int rank() const { return rank_; }
    int size() const { return size_; }
    // Ends every rank at once: for a run that has lost a rank, which would
    // otherwise keep the others waiting in MPI_Finalize.
    [[noreturn]] void abort(int status) const;

  private:
    int rank_ = 0;
    int size_ = 1;
};

// Rank 0's end of the other ranks: worker w is rank w + 1. A rank cannot be
// restarted, so a hung one is given up (replace answers false); a rank that
// dies ends the whole job, as Open MPI does, and a restart resumes from the
// population file.
class MpiTransport : public Transport {
  public:
    explicit MpiTransport(int workers);

    int workerCount() const override { return static_cast<int>(lost_.size()); }
    bool send(int worker, std::string_view message) override;
    std::optional<TransportEvent> wait(std::chrono::milliseconds timeout) override;
    bool replace(int worker) override;

    bool lostAny() const;

  private:
    std::vector<bool> lost_;
};

// A worker rank: plays the units rank 0 sends until it says stop.
void runMpiWorker();

}  // namespace tarn
