/*
 * Keeps the process's one set of open tables, with the library's start and stop, the folder of
 * links and the piece count changed together under the session's lock. Opening first checks the
 * folder and tests its files without the lock, and only then replaces the set in use. When some
 * files fail, the library is given a temporary folder of links to the sound ones, which must last
 * as long as that set is open. The piece count is 0 during a change, so a reader without the lock
 * sees no tables.
 */
#include "tablebases/session.h"

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <variant>
#include <vector>

#include "tablebases/folder.h"
#include "tablebases/library/library.h"
#include "tablebases/table_check.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {

namespace {

namespace fs = std::filesystem;

// A folder of links to the given files of the folder, or the reason it cannot be made.
std::variant<std::string, OpenResult> linkFolderOf(const TableFolder& folder,
                                                   const std::vector<std::string>& files) {
    std::string pattern = (fs::temp_directory_path() / "tarn-tables-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern must be writable and names the new
    // folder from here on.
    if (::mkdtemp(pattern.data()) == nullptr)
        return OpenResult{"cannot make a folder for the sound tables", 0, {}};
    std::error_code error;
    for (const std::string& file : files) {
        fs::create_symlink(fs::path(folder.path) / file, fs::path(pattern) / file, error);
        if (error) {
            // This deletes the links made so far, not the tables they point to.
            fs::remove_all(pattern, error);
            return OpenResult{"cannot link the sound tables", 0, {}};
        }
    }
    return pattern;
}

}  // namespace

Session& session() {
    static Session theSession;
    return theSession;
}

void Session::removeLinks() {
    if (linkFolder.empty()) return;
    std::error_code error;
    fs::remove_all(linkFolder, error);
    linkFolder.clear();
}

OpenResult open(const std::string& folder, int cacheMegabytes) {
    if (cacheMegabytes < MIN_CACHE_MEGABYTES || cacheMegabytes > MAX_CACHE_MEGABYTES)
        return {"the tablebase cache must be " + std::to_string(MIN_CACHE_MEGABYTES) + " to " +
                    std::to_string(MAX_CACHE_MEGABYTES) + " MB",
                0,
                {}};
    const auto checked = checkFolder(folder);
    if (const auto* error = std::get_if<std::string>(&checked)) return {*error, 0, {}};
    TableFolder given = std::get<TableFolder>(checked);
    // Checked before the lock: the checks run in child processes, away from the
    // tables open now.
    std::vector<std::string> sound;
    std::vector<std::string> damaged;
    for (const std::string& file : tableFiles(given)) {
        (isSoundTable(given, file) ? sound : damaged).push_back(file);
    }
    if (sound.empty()) {
        return {"every table in " + given.path + " is damaged", 0, damaged};
    }
    std::string links;
    if (!damaged.empty()) {
        auto made = linkFolderOf(given, sound);
        if (auto* refused = std::get_if<OpenResult>(&made)) return *refused;
        links = std::get<std::string>(made);
        given.path = links;
    }

    Session& tables = session();
    const std::lock_guard hold(tables.lock);
    tables.largestPieces.store(0);
    // Widened before the shift, as 4096 MB is 4294967296 bytes, too many for a 32-bit int.
    const auto started = library::start(given, static_cast<std::size_t>(cacheMegabytes) << 20);
    // The start has closed the previous set, so its links can go; linkFolder still names them
    // until the next line.
    tables.removeLinks();
    tables.linkFolder = links;
    // With a count of 0, close returns early, so links the library did not open must be removed
    // here.
    if (started.largestPieces == 0) tables.removeLinks();
    tables.largestPieces.store(started.largestPieces);
    return {started.error, started.largestPieces, damaged};
}

std::string damagedTablesText(const std::vector<std::string>& damaged) {
    std::string text =
        damaged.size() == 1 ? "a damaged table left out:" : "damaged tables left out:";
    for (std::size_t i = 0; i < damaged.size(); ++i) (text += i == 0 ? " " : ", ") += damaged[i];
    return text;
}

void close() {
    Session& tables = session();
    const std::lock_guard hold(tables.lock);
    if (tables.largestPieces.load() == 0) return;
    tables.largestPieces.store(0);
    library::stop();
    tables.removeLinks();
}

int largestPieces() {
    return session().largestPieces.load();
}

bool hasLibrary() {
    return library::present();
}

std::uint64_t probeCount() {
    // Relaxed is enough for a plain tally: no other data is read on the strength of it.
    return session().answers.load(std::memory_order_relaxed);
}

}  // namespace tarn::tablebases
