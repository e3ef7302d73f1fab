/*
 * Opens and closes the process's one set of tables and publishes its largest piece count, which
 * lock-free readers use to refuse positions early.
 */
#include "tablebases/session.h"

#include <mutex>
#include <variant>

#include "tablebases/folder.h"
#include "tablebases/library/library.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {

Session& session() {
    static Session theSession;
    return theSession;
}

OpenResult open(const std::string& folder, int cacheMegabytes) {
    if (cacheMegabytes < MIN_CACHE_MEGABYTES || cacheMegabytes > MAX_CACHE_MEGABYTES)
        return {"the tablebase cache must be " + std::to_string(MIN_CACHE_MEGABYTES) + " to " +
                    std::to_string(MAX_CACHE_MEGABYTES) + " MB",
                0};
    // Checked before the lock is taken, so probes need not wait for the folder scan.
    const auto checked = checkFolder(folder);
    if (const auto* error = std::get_if<std::string>(&checked)) return {*error, 0};

    Session& tables = session();
    const std::lock_guard hold(tables.lock);
    // Makes fitsTables refuse at once while the library restarts, instead of letting probes queue
    // for the lock.
    tables.largestPieces.store(0);
    // Widened before the shift, since 4096 MB is 2^32 bytes, beyond a 32-bit int.
    const auto started = library::start(std::get<TableFolder>(checked),
                                        static_cast<std::size_t>(cacheMegabytes) << 20);
    tables.largestPieces.store(started.largestPieces);
    return {started.error, started.largestPieces};
}

void close() {
    Session& tables = session();
    const std::lock_guard hold(tables.lock);
    // A start that failed has already stopped the library itself.
    if (tables.largestPieces.load() == 0) return;
    tables.largestPieces.store(0);
    library::stop();
}

int largestPieces() {
    return session().largestPieces.load();
}

bool hasLibrary() {
    return library::present();
}

std::uint64_t probeCount() {
    return session().answers.load(std::memory_order_relaxed);
}

}  // namespace tarn::tablebases
