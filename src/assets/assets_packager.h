#pragma once
// A package file of asset entries (package header, then per entry its header record and
// its scrambled payload) and a chain of further packages combined behind it. Look-ups go to
// the most recently combined package first; a name no package holds is a loose file under
// the persistent data path. upgrade() rewrites the package through a temporary file that
// replaces it only once complete.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/assets_file_header.h"
#include "assets/assets_package_file_header.h"
#include "core/object.h"

namespace orn {

class OrnAssetsPackager : public OrnObject {
public:
    // Records nothing: initFile opens a package.
    explicit OrnAssetsPackager(const std::string& fileName = {}) {}

    // Takes fileName as the package path and reads its entries when the file exists (a
    // missing file is an empty package of version 1.0). false (logged) on a damaged package.
    bool initFile(const std::string& fileName);
    // Kept for scripts; entries reach a package through upgrade().
    void addFile(const AssetsFileHeaderPtr& header, const std::vector<uint8_t>& fileData) {}
    bool isValid() const { return !mAssetsHeader.empty(); }

    // Never null: the entry, or a fresh loose-file header.
    AssetsFileHeaderPtr getFileHeader(const std::string& fileName);
    std::optional<std::vector<uint8_t>> getFile(const std::string& fileName);
    std::optional<std::vector<uint8_t>> getFile(const AssetsFileHeaderPtr& header);
    // Up to count bytes at offset of this package, decoded; nullopt without an open package.
    std::optional<std::vector<uint8_t>> getFile(int64_t offset, int64_t count);

    // Appends other at the end of the chain; false (logged) when other, or a packager
    // behind it, is in the chain already.
    bool combine(const std::shared_ptr<OrnAssetsPackager>& other);
    void close();

    // Rewrites the package without the names in dels and with the modified entries
    // (replacing same-named ones). cur/total report progress. false (logged) when an entry's
    // payload cannot be had or the file cannot be written; the old package is then intact.
    bool upgrade(const std::optional<std::vector<std::string>>& dels,
                 const std::optional<std::vector<AssetsFileHeaderPtr>>& modified, int32_t& cur, int32_t& total);
    // Every entry of the others, in order, as the modified list.
    bool upgrade(const std::optional<std::vector<std::string>>& dels,
                 const std::optional<std::vector<std::shared_ptr<OrnAssetsPackager>>>& others, int32_t& cur,
                 int32_t& total);

    const std::string& packageFilePath() const { return mPackageFilePath; }
    const std::shared_ptr<OrnAssetsPackageFileHeader>& fileHeader() const { return mFileHeader; }
    // Entry names in the table's order.
    std::vector<std::string> entryNames() const;

    std::shared_ptr<OrnAssetsPackager> mNextFile;

private:
    AssetsFileHeaderPtr findInChain(const std::string& fileName);
    bool readEntries();

    std::map<std::string, AssetsFileHeaderPtr> mAssetsHeader;
    std::string mPackageFilePath;
    std::shared_ptr<OrnAssetsPackageFileHeader> mFileHeader;
    std::unique_ptr<std::ifstream> mFileStream;
    // The reads that open a package, and the longest header record it may hold.
    static constexpr std::size_t windowSize = std::size_t{1} << 20;
    static constexpr std::size_t maxRecordWindow = std::size_t{16} << 20;
    // The last initFile refused the file: upgrade leaves it alone.
    bool mOpenFailed = false;
};

using AssetsPackagerPtr = std::shared_ptr<OrnAssetsPackager>;

}  // namespace orn
