/*
 * Streams packed positions to and from disk as bare 32-byte records with no header, so the file's
 * size alone gives the record count. The reader's open() checks that size, next() then decodes
 * records out of a block that fillBlock() refills, and seek() drops the block. The writer's
 * create() and resume() both go through openKept(), which takes hold of the file before cutting it
 * to the records to keep. From then on append() moves written_ forward, the byte length a failed
 * append falls back to.
 */
#include "training/packed_position_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "files/held_file.h"

namespace tarn {

namespace {

constexpr std::size_t BLOCK_RECORDS = 4096;

}  // namespace

std::optional<std::string> PackedPositionReader::open(const std::filesystem::path& path,
                                                      std::optional<PackedPositionReader>& reader) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "cannot read " + path.string() + ": no such file";
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) return "cannot read " + path.string() + ": " + error.message();
    if (bytes % PACKED_POSITION_BYTES != 0) {
        return path.string() + " is not a file of 32-byte positions: its size, " +
               std::to_string(bytes) + " bytes, is not a multiple of 32";
    }
    // The constructor is private, so the optional cannot build the reader in place: it is built
    // here, its stream checked, then moved in. A failure leaves the caller's optional as it was.
    PackedPositionReader opened(path, bytes / PACKED_POSITION_BYTES);
    if (!opened.in_) return "cannot read " + path.string();
    reader.emplace(std::move(opened));
    return std::nullopt;
}

// in_ opens the member path_, as the parameter has been moved from by then; this relies on path_
// being declared before in_.
PackedPositionReader::PackedPositionReader(std::filesystem::path path, std::uint64_t recordCount)
    : path_(std::move(path)), in_(path_, std::ios::binary), recordCount_(recordCount) {}

bool PackedPositionReader::fillBlock() {
    // The stream stands at record nextRecord_ here, because the last block was used up or seek()
    // moved it. With 5000 records the first block takes 4096 and the second 904.
    const std::uint64_t records =
        std::min<std::uint64_t>(BLOCK_RECORDS, recordCount_ - nextRecord_);
    block_.resize(records * PACKED_POSITION_BYTES);
    blockOffset_ = 0;
    in_.read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
    if (static_cast<std::size_t>(in_.gcount()) != block_.size()) {
        error_ = "cannot read " + path_.string() + ": it ended early or a read failed";
        block_.clear();
        return false;
    }
    return true;
}

bool PackedPositionReader::next(PackedPosition& position) {
    // A read error is lasting: error_ stays set, even across seek(), and ends every later call.
    if (error_ || nextRecord_ >= recordCount_) return false;
    if (blockOffset_ >= block_.size() && !fillBlock()) return false;
    position = decodePosition(std::span<const std::uint8_t, PACKED_POSITION_BYTES>(
        block_.data() + blockOffset_, PACKED_POSITION_BYTES));
    blockOffset_ += PACKED_POSITION_BYTES;
    ++nextRecord_;
    return true;
}

// An index past the end is clamped to recordCount_, so next() then returns false. Emptying the
// block makes next() read afresh from the new place.
void PackedPositionReader::seek(std::uint64_t index) {
    nextRecord_ = std::min(index, recordCount_);
    block_.clear();
    blockOffset_ = 0;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(nextRecord_ * PACKED_POSITION_BYTES));
}

std::optional<std::string> PackedPositionWriter::create(
    const std::filesystem::path& path, std::optional<PackedPositionWriter>& writer) {
    return openKept(path, std::nullopt, writer);
}

std::optional<std::string> PackedPositionWriter::resume(
    const std::filesystem::path& path, std::uint64_t records,
    std::optional<PackedPositionWriter>& writer) {
    return openKept(path, records, writer);
}

std::optional<std::string> PackedPositionWriter::openKept(
    const std::filesystem::path& path, std::optional<std::uint64_t> records,
    std::optional<PackedPositionWriter>& writer) {
    // Cut only once this run holds the lock, so a second run cannot cut the first's records.
    int descriptor = -1;
    if (auto error = openHeldFile(path, descriptor)) return error;
    // Failures from here on must close the descriptor, as no writer owns it yet. The reason is
    // built before the call, so close() cannot disturb the errno it reports.
    auto fail = [&](std::string reason) {
        ::close(descriptor);
        return reason;
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return fail(cannotWriteReason(path, errno));
    const bool regular = S_ISREG(status.st_mode);
    const std::uint64_t kept = records.value_or(0) * PACKED_POSITION_BYTES;
    // Resuming at 100 records keeps 3200 bytes: a file of 3210 loses its last 10, while one of
    // 3100 holds 96 whole records and is refused.
    if (regular && static_cast<std::uint64_t>(status.st_size) < kept) {
        return fail(path.string() + " holds " +
                    std::to_string(status.st_size / PACKED_POSITION_BYTES) +
                    " positions, fewer than the " + std::to_string(*records) + " already made");
    }
    // A device (/dev/full) has nothing to cut.
    if (regular && (::ftruncate(descriptor, static_cast<off_t>(kept)) != 0 ||
                    ::lseek(descriptor, static_cast<off_t>(kept), SEEK_SET) < 0)) {
        return fail(cannotWriteReason(path, errno));
    }
    // The temporary gives up its descriptor when moved from, so its destructor does not close the
    // file under the new writer.
    writer.emplace(PackedPositionWriter(path, descriptor, kept));
    return std::nullopt;
}

PackedPositionWriter::PackedPositionWriter(std::filesystem::path path, int descriptor,
                                           std::uint64_t written)
    : path_(std::move(path)), descriptor_(descriptor), written_(written) {}

PackedPositionWriter::PackedPositionWriter(PackedPositionWriter&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(other.descriptor_), written_(other.written_) {
    other.descriptor_ = -1;
}

PackedPositionWriter::~PackedPositionWriter() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::string> PackedPositionWriter::append(std::span<const PackedPosition> positions) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(positions.size() * PACKED_POSITION_BYTES);
    for (const PackedPosition& position : positions) {
        const PackedBytes record = encodePosition(position);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto error = writeWholeOrCutBack(descriptor_, path_, text, written_)) return error;
    written_ += bytes.size();
    return std::nullopt;
}

std::optional<std::string> PackedPositionWriter::sync() {
    // EINVAL is let pass: fsync gives it for a descriptor that does not support syncing, such as
    // some special files.
    if (::fsync(descriptor_) != 0 && errno != EINVAL) return cannotWriteReason(path_, errno);
    return std::nullopt;
}

}  // namespace tarn
