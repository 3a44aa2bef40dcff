/*
 * Feeds raw bytes through the zip and tar.gz readers and throws the unpacked data away. Input that
 * the readers reject ends the run quietly through the caught runtime_error; other exceptions get
 * out to the caller.
 */
#include "assets/archive_fuzz_entry.h"

#include <stdexcept>

#include "assets/archive_reader.h"
#include "assets/tar_entry.h"
#include "assets/zip_listing.h"

namespace orn {

namespace {
void drain(ArchiveReader& reader) {
    char block[4096];
    while (reader.read(block, sizeof block) > 0) {}
}
// As the extraction reads a tar entry: block by block, so a sparse entry's holes cost nothing.
void drainBlocks(ArchiveReader& reader) {
    ArchiveReader::Block block;
    while (reader.readBlock(block)) {}
}
}  // namespace

int fuzzZipEntries(const uint8_t* data, size_t size) {
    try {
        ArchiveReader listing(ArchiveReader::Format::Zip, {data, size});
        listZipEntries(listing, "");
        // A reader only moves forward, so a second one starts again at the first entry to unpack
        // the data.
        ArchiveReader reader(ArchiveReader::Format::Zip, {data, size});
        while (reader.next()) drain(reader);
    } catch (const std::runtime_error&) {}
    return 0;
}

int fuzzTarGzEntries(const uint8_t* data, size_t size) {
    try {
        ArchiveReader reader(ArchiveReader::Format::TarGz, {data, size});
        while (archive_entry* entry = reader.next()) {
            // Data is read just for entries that would be extracted as files.
            if (tarEntryAction(entry).kind == TarEntryAction::Kind::File) drainBlocks(reader);
        }
    } catch (const std::runtime_error&) {}
    return 0;
}

}  // namespace orn
