-- The update pipeline as a game runs it: fetch the file list, download the update zip
-- (resuming after every interruption), unpack it, unpack the tar.gz edition too, and check
-- every unpacked file's MD5 against the list. The update server's address is in
-- "server.txt" of the persistent data folder (run.sh starts `orn devserver` and writes it).
local F = OrnFramework
local root = F.OrnPath.persistentDataPath
local server
local expected = {}

local function log(text)
    F.OrnLog.Log("update: " .. text, F.OrnLog.LogType.Download)
end

local function finish(ok, why)
    UpdateResult = ok and "ok" or ("failed: " .. tostring(why))
    log(UpdateResult)
    Engine.Application.quit(ok and 0 or 1)
end

-- Downloads `name` into downloads/, resuming up to `tries` times, then calls onDone(path).
local function download(name, tries, onDone)
    local d = F.OrnDownload()
    assert(d:register("download " .. name))
    local path = root .. "/downloads/" .. name
    local attempts = 0
    d.mComplateDelegate = F.OrnDelegate(function(code, text)
        attempts = attempts + 1
        if code == 0 and attempts < tries then
            log(name .. " interrupted at " .. d.mCurrentFileStreamPosition .. " bytes (" .. text .. "), resuming")
            d:downloadFile(server .. name, path, true)
            return
        end
        d.mComplateDelegate = nil
        d:unregister()
        if code == 1 then
            log(name .. " downloaded after " .. attempts .. " attempt(s)")
            onDone(path)
        else
            finish(false, name .. ": " .. text)
        end
    end)
    d:downloadFile(server .. name, path, false)
end

local function verify(folder)
    local count = 0
    for name, md5 in pairs(expected) do
        local file = folder .. "/" .. name
        if not F.OrnFile.exists(file) then return false, "missing " .. file end
        local got = F.OrnUtility.GetMD5HashFromFile(file)
        if got ~= md5 then return false, file .. " has MD5 " .. got .. ", not " .. md5 end
        count = count + 1
    end
    if #F.OrnDirectory.GetFiles(folder, "*") ~= count then return false, "unexpected files in " .. folder end
    return true, count
end

local function unpackTarGz(path)
    local g = F.OrnGzipArchiver()
    assert(g:register("gunzip"))
    g.mFinishCallback = F.OrnDelegate(function()
        g:unregister()
        local ok, result = verify(root .. "/update_tgz")
        if not ok then return finish(false, result) end
        log("tar.gz: " .. result .. " files match")
        finish(true)
    end)
    g.mFailCallback = F.OrnDelegate(function() g:unregister() finish(false, "the tar.gz did not unpack") end)
    g:UnGzipAsync(path, root .. "/update_tgz")
end

local function unpackZip(path)
    local z = F.OrnZipArchiver()
    assert(z:register("unzip"))
    z:init(path, "", "res")
    if not z.mZipEntrys then return finish(false, "the zip did not open") end
    z.mFinishCallback = F.OrnDelegate(function()
        z:unregister()
        local ok, result = verify(root .. "/update")
        if not ok then return finish(false, result) end
        log("zip: " .. result .. " files match")
        download("update.tar.gz", 100, unpackTarGz)
    end)
    z.mFailCallback = F.OrnDelegate(function() z:unregister() finish(false, "the zip did not unpack") end)
    z:asyncCopyTo(root .. "/update")
end

function Main()
    server = F.OrnFile.readAllText(root .. "/server.txt"):gsub("%s+$", "")
    log("server " .. server)
    download("update.md5", 1, function(path)
        for name, md5 in F.OrnFile.readAllText(path):gmatch("(%S+)%s+(%x+)") do expected[name] = md5 end
        download("update.zip", 100, unpackZip)
    end)
end
