-- Asset file headers and packages as scripts use them.
local F = OrnFramework
local T = {}

local function dataPath(name)
    return Engine.Application.persistentDataPath .. "/" .. name
end

local function writeFile(name, text)
    local f = assert(io.open(dataPath(name), "wb"))
    f:write(text)
    f:close()
end

-- Byte arrays cross as Lua strings.

function T.a_header_round_trips_and_reads_its_loose_file()
    local h = F.OrnAssetsFileHeader()
    h.fileName = "hero.dat"
    h.fileType = "model"
    h.fileSize = 5
    h.mainAssetName = "Hero"
    h.depends = { "common" }
    local record = F.OrnAssetsFileHeader.Serialize(h)
    assert(record:sub(1, 4) == "\255\171\074\063")
    local back = F.OrnAssetsFileHeader.DeSerialize(record)
    assert(back.fileName == "hero.dat" and back.depends[1] == "common" and back.fileSize == 5)
    local payload = F.OrnAssetsFileHeader.codeAssets("hello")
    writeFile("hero.dat", record .. payload)
    local reader = F.OrnAssetsFileHeader()
    reader.fileName = "hero.dat"
    assert(reader:getData() == "hello")
    assert(reader.mainAssetName == "Hero" and reader.size == #record)
end

function T.a_package_upgrades_and_reads_back()
    writeFile("a.txt", "alpha")
    local header = F.OrnAssetsFileHeader()
    header.fileName = "a.txt"
    local p = F.OrnAssetsPackager()
    assert(p:initFile(dataPath(F.OrnConfig._SDCARD_ASSETS_NAME)))
    local ok, cur, total = p:upgrade(nil, { header })
    assert(ok and cur == total and total == 3, tostring(cur) .. "/" .. tostring(total))
    assert(p:isValid() and p.packageFilePath:find("packageFile.pck", 1, true))
    assert(p:getFile("a.txt") == "alpha")
    assert(p:getFileHeader("a.txt").packager == p)
    p:close()
    assert(p.packageFilePath == "" and not p:isValid())
end

function T.a_header_that_runs_past_its_data_is_a_script_error()
    local ok, err = pcall(F.OrnAssetsFileHeader.DeSerialize, "\255\171\074\063\127")
    assert(not ok and tostring(err):find("runs past", 1, true), tostring(err))
end

return T
