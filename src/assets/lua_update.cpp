// Lua glue of the downloader and the archivers; no logic here.

#include "assets/lua_update.h"

#include "assets/download.h"
#include "assets/gzip_archiver.h"
#include "assets/zip_archiver.h"
#include "lua/class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn {

// The zip archiver's listing as scripts read it: a table from name to file.
struct ZipEntryTable {
    // Borrowed from the archiver, not owned: use the wrapper only while the archiver and its map
    // are alive, as the property call below does.
    const std::unordered_map<std::string, OrnZipArchiver::ZipFilePtr>* files;
};

namespace lua {
// Gives scripts the listing in one direction: there is a push to Lua here and no reader back from
// it.
template <>
struct Stack<ZipEntryTable> {
    static void push(lua_State* L, const ZipEntryTable& table) {
        // One hash slot is reserved for each file and none in the array part, as all keys are
        // strings, so filling the table needs no rehash.
        lua_createtable(L, 0, static_cast<int>(table.files->size()));
        for (const auto& [name, file] : *table.files) {
            Stack<std::string>::push(L, name);
            Stack<OrnZipArchiver::ZipFilePtr>::push(L, file);
            // The key and the value lie above the table, which puts it at -3. The call pops both,
            // leaving the table on top for the next round and at last for the caller.
            lua_rawset(L, -3);
        }
    }
    static std::string name() { return "{string: " + typeName<OrnZipArchiver::ZipFilePtr>() + "}"; }
};
}  // namespace lua

namespace {

// A shared 64-bit counter or flag as a read-write property.
template <class T, class A>
auto atomicGet(std::atomic<A> T::*member) {
    // Each read is one load, so a script gets a plain value of that moment. Two properties read in
    // turn, such as a position and a total, may come from different moments of a running job.
    return [member](const T& self) { return (self.*member).load(); };
}
template <class T, class A>
auto atomicSet(std::atomic<A> T::*member) {
    return [member](T& self, A value) { (self.*member).store(value); };
}
}  // namespace

void registerUpdateClasses(lua_State* L) {
    // The mErrorCode getter tests mIsDownloading first: during a download a script gets an empty
    // string, and the stored text is touched only once the flag reads false.
    lua::ClassBuilder<OrnDownload>(L, kFrameworkModule, "OrnDownload")
        .base<OrnObject>()
        .constructor<>()
        .method("downloadFile", &OrnDownload::downloadFile)
        .method("clear", &OrnDownload::clear)
        .field("mSaveFilePath", &OrnDownload::mSaveFilePath)
        .field("mDownLoadUrl", &OrnDownload::mDownLoadUrl)
        .property("mCurrentFileStreamPosition", atomicGet(&OrnDownload::mCurrentFileStreamPosition))
        .property("mTotalFileSize", atomicGet(&OrnDownload::mTotalFileSize))
        .property("mIsDownloading", atomicGet(&OrnDownload::mIsDownloading))
        .property("mIsDownloadOK", atomicGet(&OrnDownload::mIsDownloadOK))
        .property("mErrorCode",
                  [](const OrnDownload& d) { return d.mIsDownloading.load() ? std::string() : d.mErrorCode; })
        .field("mDownloadDelegate", &OrnDownload::mDownloadDelegate)
        .field("mComplateDelegate", &OrnDownload::mComplateDelegate);

    using ZipFile = OrnZipArchiver::OrnZipFile;
    using ZipArchiveFile = OrnZipArchiver::ZipArchiveFile;
    // Scripts see the path alone; the password kept in the same struct is not registered.
    lua::ClassBuilder<ZipArchiveFile>(L, kFrameworkModule, "ZipArchiveFile")
        .base<HostObject>()
        .property("path", [](const ZipArchiveFile& z) { return z.path; });
    // Here offset is the entry's index in the archive, not a byte position, and getStream finds
    // the content by it.
    lua::ClassBuilder<ZipFile>(L, kFrameworkModule, "OrnZipFile")
        .base<HostObject>()
        .field("zipFile", &ZipFile::zipFile)
        .field("name", &ZipFile::name)
        .field("size", &ZipFile::size)
        .field("offset", &ZipFile::offset)
        .method("getStream", &ZipFile::getStream);
    // A script calls init, then asyncCopyTo, then release. The error property has a value only
    // between the job's failure and the frame in which onUpdate reports it.
    lua::ClassBuilder<OrnZipArchiver>(L, kFrameworkModule, "OrnZipArchiver")
        .base<OrnObject>()
        .constructor<>()
        .method("init",
                [](OrnZipArchiver& z, const std::string& fileName, const std::optional<std::string>& password,
                   const std::optional<std::string>& matchDirectory) {
                    // The password and the folder may be left out; init takes plain strings, so a
                    // missing one arrives as an empty string.
                    z.init(fileName, password.value_or(""), matchDirectory.value_or(""));
                })
        .method("release", &OrnZipArchiver::release)
        .method("findFile", &OrnZipArchiver::findFile)
        .method("asyncCopyTo", &OrnZipArchiver::asyncCopyTo)
        .property("mZipEntrys",
                  [](const OrnZipArchiver& z) -> std::optional<ZipEntryTable> {
                      // No listing (before init, after a failed one, after release) is told apart
                      // from an open archive in which no file matched, which gives an empty table.
                      if (!z.hasEntries()) return std::nullopt;
                      // The push copies the map into a new Lua table, so each read costs a pass
                      // over the listing, and a table a script already holds does not follow a
                      // later release.
                      return ZipEntryTable{&z.table()};
                  })
        .property("error", [](const OrnZipArchiver& z) { return z.error(); })
        .field("totalFileSize", &OrnZipArchiver::totalFileSize)
        .field("mTrdData", &OrnZipArchiver::mTrdData)
        .field("mProgressCallback", &OrnZipArchiver::mProgressCallback)
        .field("mFinishCallback", &OrnZipArchiver::mFinishCallback)
        .field("mFailCallback", &OrnZipArchiver::mFailCallback);

    lua::ClassBuilder<UnGzipInfo>(L, kFrameworkModule, "UnGzipInfo")
        .base<HostObject>()
        .field("inPath", &UnGzipInfo::inPath)
        .field("outPath", &UnGzipInfo::outPath)
        .property("totalSize", atomicGet(&UnGzipInfo::totalSize))
        .property("currentSize", atomicGet(&UnGzipInfo::currentSize))
        .property("state", atomicGet(&UnGzipInfo::state))
        .property("failedException", [](const UnGzipInfo& info) -> std::optional<std::string> {
            // Published before the state turns Failed.
            if (info.state.load(std::memory_order_acquire) != UnGzipInfo::Failed) return std::nullopt;
            // The acquire load above makes the text written before the Failed state visible here,
            // so it is read without a lock.
            return info.failedException;
        });
    // Missing paths are passed on as empty strings; nothing is checked at this level.
    lua::ClassBuilder<OrnGzipArchiver>(L, kFrameworkModule, "OrnGzipArchiver")
        .base<OrnObject>()
        .constructor<>()
        .method(
            "UnGzipAsync",
            [](OrnGzipArchiver& g, const std::optional<std::string>& inPath,
               const std::optional<std::string>& outPath) { g.UnGzipAsync(inPath.value_or(""), outPath.value_or("")); })
        .field("mInfo", &OrnGzipArchiver::mInfo)
        .field("mProgressCallback", &OrnGzipArchiver::mProgressCallback)
        .field("mFinishCallback", &OrnGzipArchiver::mFinishCallback)
        .field("mFailCallback", &OrnGzipArchiver::mFailCallback);
}

}  // namespace orn
