/*
 * Splits an MPI job by rank: the nonzero ranks serve as workers and return 0, while rank 0 checks
 * that a worker exists, runs the caller's function over the transport and hands back its status.
 */
#include "mpi_ranks.h"

#include "commands.h"
#ifdef TARN_HAVE_MPI
#include "workers/mpi/mpi_transport.h"
#endif

namespace tarn::tool {

int runOnMpiRanks(const std::function<int(Transport&)>& lead) {
#ifdef TARN_HAVE_MPI
    const MpiSession session;
    if (session.rank() != 0) {
        runMpiWorker();
        return 0;
    }
    if (session.size() < 2)
        return fail("--mpi needs at least two ranks (one scheduler, one worker)");
    MpiTransport transport(session.size() - 1);
    const int status = lead(transport);
    // A rank given up as hung would keep the others in MPI_Finalize.
    if (transport.lostAny()) session.abort(status);
    return status;
#else
    static_cast<void>(lead);
    return fail("this tarn-tool was built without MPI");
#endif
}

}  // namespace tarn::tool
