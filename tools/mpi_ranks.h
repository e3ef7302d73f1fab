#pragma once

#include <functional>

#include "workers/transport.h"

namespace tarn::tool {

// The scheduler's part of an MPI job (--mpi): rank 0 runs `lead` with a transport to
// the other ranks, which play the units it sends until told to stop and then
// return 0. The lead's status, or an error when the job has too few ranks or this
// tarn-tool was built without MPI.
int runOnMpiRanks(const std::function<int(Transport&)>& lead);

}  // namespace tarn::tool
