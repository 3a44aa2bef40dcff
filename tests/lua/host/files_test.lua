-- Files, folders and the archivers' script surface as the scripts see them.
local F = OrnFramework
local T = {}

local function scratch(name)
    local dir = F.OrnPath.persistentDataPath .. "/scratch/" .. name
    F.OrnDirectory.create(dir, true)
    return dir
end

function T.files_round_trip_and_moves_replace()
    local dir = scratch("files")
    F.OrnFile.writeAllText(dir .. "/a.txt", "héllo")
    assert(F.OrnFile.readAllText(dir .. "/a.txt") == "héllo")
    F.OrnFile.writeAllBytes(dir .. "/b.bin", "\0\1\2")
    assert(F.OrnFile.readAllBytes(dir .. "/b.bin") == "\0\1\2")
    F.OrnFile.move(dir .. "/a.txt", dir .. "/b.bin")
    assert(F.OrnFile.readAllText(dir .. "/b.bin") == "héllo" and not F.OrnFile.exists(dir .. "/a.txt"))
    F.OrnFile.copy(dir .. "/b.bin", dir .. "/deep/er/c.txt")
    assert(F.OrnFile.exists(dir .. "/deep/er/c.txt"))
    F.OrnFile.delete(dir .. "/missing")
    local ok, message = pcall(F.OrnFile.readAllBytes, dir .. "/missing")
    assert(not ok and tostring(message):find("missing"), tostring(message))
    local files = F.OrnDirectory.GetFiles(dir, "*.txt")
    assert(#files == 1 and files[1] == dir .. "/deep/er/c.txt", files[1])
    assert(#F.OrnDirectory.getDirectories(dir, "*") == 2)
    assert(not pcall(F.OrnDirectory.delete, dir .. "/deep"), "not empty")
    F.OrnFile.delete(dir .. "/deep/er/c.txt")
    F.OrnDirectory.delete(dir .. "/deep/er")
    assert(not F.OrnDirectory.exists(dir .. "/deep/er"))
end

function T.archivers_report_failures_to_scripts()
    local dir = scratch("archives")
    F.OrnFile.writeAllText(dir .. "/bad.zip", "not a zip")
    local z = F.OrnZipArchiver()
    assert(z:register("scriptZip"))
    z:init(dir .. "/bad.zip")
    assert(z.mZipEntrys == nil, "a corrupt zip lists nothing")
    local failed = false
    z.mFailCallback = F.OrnDelegate(function() failed = true end)
    local job = z:asyncCopyTo(dir .. "/out")
    local limit = os.clock() + 10
    while not failed and os.clock() < limit do F.OrnObject.sUpdate(0, 0) end
    assert(failed and job.isDone)
    z:unregister()

    F.OrnFile.writeAllText(dir .. "/bad.tar.gz", "not gzip")
    local g = F.OrnGzipArchiver()
    assert(g:register("scriptGzip"))
    local gzipFailed = false
    g.mFailCallback = F.OrnDelegate(function() gzipFailed = true end)
    g:UnGzipAsync(dir .. "/bad.tar.gz", dir .. "/gz")
    limit = os.clock() + 10
    while not gzipFailed and os.clock() < limit do F.OrnObject.sUpdate(0, 0) end
    assert(gzipFailed and g.mInfo.state == 0)
    g:unregister()

    local d = F.OrnDownload()
    assert(d.mIsDownloading == false and d.mTotalFileSize == 0 and d.mErrorCode == "")
end

function T.archive_records_read_as_tables_and_texts()
    local dir = scratch("records")
    F.OrnDirectory.create(dir .. "/src/res/sub", true)
    F.OrnFile.writeAllText(dir .. "/src/res/a.txt", "alpha")
    F.OrnFile.writeAllText(dir .. "/src/res/sub/b.txt", "beta")
    assert(os.execute("cd '" .. dir .. "/src' && zip -q -r ../res.zip res") == 0, "the zip tool made the archive")
    local z = F.OrnZipArchiver()
    assert(z:register("recordsZip"))
    z:init(dir .. "/res.zip", nil, "res")
    local entries = z.mZipEntrys
    assert(entries["a.txt"] and entries["sub/b.txt"], "a table by name")
    assert(entries["sub/b.txt"].name == "sub/b.txt" and entries["sub/b.txt"].size == 4)
    assert(entries["a.txt"].zipFile.path == dir .. "/res.zip")
    assert(entries["a.txt"]:getStream() == "alpha")
    assert(z.error == nil)
    z:unregister()

    local g = F.OrnGzipArchiver()
    assert(g:register("recordsGzip"))
    assert(pcall(g.UnGzipAsync, g, nil, dir .. "/gz"), "a missing path is logged, not raised")
    F.OrnFile.writeAllText(dir .. "/bad.tar.gz", "not gzip")
    local failed = false
    g.mFailCallback = F.OrnDelegate(function() failed = true end)
    g:UnGzipAsync(dir .. "/bad.tar.gz", dir .. "/gz")
    local info = g.mInfo
    local limit = os.clock() + 10
    while info.state ~= 3 and os.clock() < limit do end
    assert(type(info.failedException) == "string" and #info.failedException > 0, "the error waits to be reported")
    while not failed and os.clock() < limit do F.OrnObject.sUpdate(0, 0) end
    assert(failed and info.failedException == nil)
    g:unregister()

    local ok, message = pcall(F.OrnFile.delete, dir .. "/src")
    assert(not ok and tostring(message):find("directory"), tostring(message))
end

return T
