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

function T.the_record_constants_and_locations_are_there()
    local H = F.OrnAssetsFileHeader
    assert(H._headcode == "\255\171\074\063")
    assert(#H.key == 30)
    assert(H.FileLocation._Location_Pakager == 0 and H.FileLocation._Location_APP == 0)
    assert(H.FileLocation._Location_OutSize == 0)
    local h = H()
    assert(h.location == H.FileLocation._Location_Pakager)
    h.location = H.FileLocation._Location_APP
    assert(h.location == 0)
    local payload = "0123456789012345678901234567890123"
    assert(H.decodeAssets(H.codeAssets(payload)) == payload)
    assert(H.codeAssets(payload):sub(31) == payload:sub(31), "only the first 30 bytes move")
end

function T.the_package_header_round_trips()
    local P = F.OrnAssetsPackageFileHeader
    local h = P()
    h.maj, h.min = 2, 7
    local bytes = P.Serialize(h)
    assert(#bytes == 12 and bytes:sub(1, 4) == "OPKG")
    local back = P.DeSerialize(bytes)
    assert(back.maj == 2 and back.min == 7)
    assert(P.DeSerialize("not a header") == nil)
end

function T.packages_merge_other_packages_and_read_by_header()
    writeFile("one.txt", "one")
    writeFile("two.txt", "two")
    local function packageOf(file, entry)
        local h = F.OrnAssetsFileHeader()
        h.fileName = entry
        local p = F.OrnAssetsPackager()
        assert(p:initFile(dataPath(file)))
        assert(p:upgrade(nil, { h }))
        return p
    end
    local first, second = packageOf("first.pck", "one.txt"), packageOf("second.pck", "two.txt")
    local merged = F.OrnAssetsPackager()
    assert(merged:initFile(dataPath("merged.pck")))
    local ok, cur, total = merged:upgrade(nil, { first, second })
    assert(ok and cur == total and total == 4, tostring(cur) .. "/" .. tostring(total))
    local names = merged:entryNames()
    assert(#names == 2 and names[1] == "one.txt" and names[2] == "two.txt")
    assert(merged:getFile(merged:getFileHeader("two.txt")) == "two")
    assert(merged:getFile("one.txt") == "one")
    assert(first:combine(second) and not second:combine(first), "a loop is refused")
    assert(first:getFile("two.txt") == "two", "a chained entry reads from its own package")
    local mixed, err = pcall(merged.upgrade, merged, nil, { first, F.OrnAssetsFileHeader() })
    assert(not mixed and tostring(err):find("not both", 1, true), tostring(err))
    first:close()
    merged:close()
end

return T
