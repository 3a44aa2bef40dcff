-- Crashes on purpose in the second frame (the kind in $CRASH_KIND), through the test-only
-- TestCrash that `orn run` offers with ORN_TEST_CRASH=1, two Lua calls deep.
local frame = 0

local function crashNow()
    TestCrash(os.getenv("CRASH_KIND"))
end

function Main() end

function Update()
    frame = frame + 1
    if frame == 2 then crashNow() end
end
