-- Run by fuzz/make_seeds.sh through `orn run DIR --mic tone.wav --fps 8`: writes into the data
-- folder the seeds the host's own code makes (a preferences file, a voice message, an asset
-- file header record) and quits.
local F = OrnFramework
local T = F.OrnEngineTools
local frame = 0

local function write(name, bytes)
    local f = assert(io.open(Engine.Application.persistentDataPath .. "/" .. name, "wb"))
    f:write(bytes)
    f:close()
end

function Main()
    T.setDataInt("runs", 3)
    T.setDataFloat("volume", 0.75)
    T.setDataStr("name", "Hero of 中文 ü, 100% a+b")
    T.saveData()
    local h = F.OrnAssetsFileHeader()
    h.fileName = "hero.dat"
    h.fileType = "model"
    h.fileSize = 5
    h.mainAssetName = "Hero"
    h.depends = { "common", "shared" }
    write("assets_file_header.seed", F.OrnAssetsFileHeader.Serialize(h))
    VoiceRecorder.StartRecord(F.OrnDelegate(function() end))
end

function Update()
    frame = frame + 1
    if frame == 4 then  -- half a second at 8 frames a second
        VoiceRecorder.EndRecord()
        write("voice_decoder.seed", VoiceRecorder.ConvertClipToBuffer(VoiceRecorder.Clip, true))
        Engine.Application.quit(0)
    end
end
