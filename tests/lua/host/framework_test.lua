-- Framework classes as the scripts see them: registry, modules, tables, functions, settings.
local F = OrnFramework
local T = {}

function T.module_lifecycle_reaches_the_table()
    local calls = {}
    local tbl = {}
    function tbl:onInit() calls[#calls + 1] = "init:" .. tostring(self == tbl) end
    function tbl:onMessage(a, b) calls[#calls + 1] = "msg:" .. a .. b end
    function tbl:onReset() calls[#calls + 1] = "reset" end
    function tbl:onRemove() calls[#calls + 1] = "remove" end
    local m = F.OrnModule()
    assert(m:getType() == 3, "a module's type is Object|Module")
    assert(m:register("luaModule"))
    m:attachScript(F.OrnTable(tbl), true)
    assert(tbl.container == m, "the table reaches its module as self.container")
    assert(F.OrnObject.sGetObject("luaModule") == m, "the same userdata comes back")
    F.OrnObject.sSendMessage("luaModule", { "a", 1 })
    F.OrnObject.sReset()
    m:unregister()
    assert(table.concat(calls, ",") == "init:true,msg:a1,reset,remove", table.concat(calls, ","))
    assert(tbl.container == nil)
    assert(m:isRemoved())
end

function T.a_raising_onRemove_still_frees_the_name()
    local heard = 0
    local m = F.OrnModule()
    assert(m:register("raisesOnRemove"))
    local tbl = { onRemove = function() heard = heard + 1 error("onRemove failed") end }
    m:attachScript(F.OrnTable(tbl), false)
    local ok, message = pcall(m.unregister, m)
    assert(not ok and message:find("onRemove failed"), tostring(message))
    assert(m:isRemoved() and F.OrnObject.sGetObject("raisesOnRemove") == nil)
    assert(tbl.container == nil, "the table is let go")
    m:unregister()
    assert(heard == 1, "heard once: " .. heard)
    local again = F.OrnModule()
    assert(again:register("raisesOnRemove"), "the name is free")
    again:unregister()
end

function T.raw_tables_attach_too_and_methods_return_values()
    local m = F.OrnModule()
    assert(m:register("withRaw"))
    m:attachScript({ answer = function(self, x) return x * 2, "two" end }, false)
    local results = m:callMethod("answer", { m:getData(), 21 })
    assert(results[1] == 42 and results[2] == "two")
    assert(m:callMethod("missing", {}) == nil, "a missing method is no error")
    m:unregister()
end

function T.duplicate_and_unregistered_cases()
    local a, b = F.OrnModule(), F.OrnModule()
    assert(a:register("dup"))
    assert(not b:register("dup"))
    assert(b:isRemoved())
    b:attachScript(F.OrnTable({}), true)  -- refused: not registered
    assert(not b:hasScript())
    a:unregister()
end

function T.script_tables_and_host_maps()
    local t = { 1, 2, 3, name = "x", f = function() return 1, 2, 3 end }
    local st = F.OrnTable(t)
    assert(st:isScriptTable() and st:isValid())
    assert(st:getCount() == 3)
    assert(st:getValue("name") == "x")
    st:setValue("name", nil)
    assert(t.name == nil)
    assert(st:containsValue("absent"), "a script table answers every key")
    local found, value = st:tryGetValue("absent")
    assert(found == true and value == nil)
    assert(st:getTableFunction("") == nil)
    local r = st:getTableFunction("f"):call({})
    assert(#r == 3 and r[3] == 3)
    assert(st:getTableFunction("name") ~= nil and st:getTableFunction("absent"):call({}) == nil)
    st:clear()
    assert(not st:isValid() and not st:isScriptTable() and st:getData() == nil)
    assert(st:getTableFunction("f") == nil)

    local map = F.OrnTable()
    assert(not map:isScriptTable() and map:isValid())
    map:addValue("k", 5)
    assert(map:getValue("k") == 5 and map:getCount() == 1)
    local ok = pcall(map.addValue, map, "k", 6)
    assert(not ok, "adding an existing key to a host map is an error")
    assert(map:getTableFunction("k") == nil)
    local present = map:tryGetValue("nope")
    assert(present == false)

    local T2, U = {}, {}
    assert(F.OrnTable.tryGetReturnTable({ 1, "x", T2, U }):getData() == T2)
    assert(F.OrnTable.conventFromObj(5) == nil)
end

function T.functions()
    local f = F.OrnFunction(function(a, b) return a + b end)
    assert(f:call({ 2, 3 })[1] == 5)
    local empty = F.OrnFunction(function() end):call({})
    assert(type(empty) == "table" and #empty == 0, "no results is an empty array, not nil")
    f:clear()
    assert(f:call({ 1, 2 }) == nil)
    assert(F.OrnFunction(nil):call({}) == nil)
end

function T.settings_are_readable_and_writable()
    assert(F.OrnConfig.isDebug == true)
    assert(F.OrnConfig._SCRIPT_CONTAINER_NAME_ == "container")
    assert(F.OrnConfig_Module.MODULE_SCTIPT == "GAME_GOD")
    assert(F.OrnConfig_Script._onInit_ref_ == "onInit")
    F.OrnConfig.isDebugAssets = true
    assert(F.OrnConfig.isDebugAssets == true)
    F.OrnConfig.isDebugAssets = false
    assert(F.OrnLog.LogType.Object == 3, "nested enumeration under its class")
    assert(F.OrnPlatform.PlatformName.Android == 0)
    assert(F.OrnPath.persistentDataPath ~= "")
    assert(F.OrnScripts.SCRIPT_DIRNAME == "Scripts/")
    assert(F.OrnObjectType._ObjectType_Module == 2)
end

function T.the_script_manager_by_path()
    local god = F.OrnObject.sGetObject("GAME_GOD")
    deep = { inner = { value = 7, fn = function() return "hi" end } }
    assert(god:getTable("deep.inner"):getValue("value") == 7)
    assert(god:getFunction("deep.inner.fn"):call({})[1] == "hi")
    assert(god:getTable("deep.nothing") == nil)
    assert(god:doString("return 1 + 1")[1] == 2)
    deep = nil
end

function T.do_file_reads_through_the_loader_and_reload_reopens()
    local god = F.OrnObject.sGetObject("GAME_GOD")
    local path = F.OrnPath.persistentDataPath .. "/" .. F.OrnScripts.SCRIPT_DIRNAME .. "extra.lua"
    local f = assert(io.open(path, "wb"))
    f:write(F.OrnUtils.Encode("return 'from extra', ..."))
    f:close()
    assert(god:doFile("extra")[1] == "from extra")
    assert(F.OrnUtils.Decode(F.OrnUtils.Encode("abc")) == "abc")
    assert(F.OrnUtils.Encode(nil) == nil)
    assert(god:reload() == true)
    assert(not pcall(god.doFile, god, "no/such/file"))
    os.remove(path)
end

function T.host_errors_become_script_errors()
    local ok, message = pcall(F.OrnObject.sGetObject)
    assert(not ok and message:find("bad argument"), tostring(message))
    local map = F.OrnTable()
    map:addValue("k", 1)
    local ok2, message2 = pcall(map.addValue, map, "k", 1)
    assert(not ok2 and message2:find("already exists"), tostring(message2))
end

function T.screen_size_and_mode_read_back_and_cameras_follow()
    local S = Engine.Screen
    local w, h, full = S.width, S.height, S.fullScreen
    S.SetResolution(800, 600, true)
    assert(S.width == 800 and S.height == 600 and S.fullScreen == true)
    S.fullScreen = false
    assert(S.fullScreen == false and S.width == 800, "the mode alone changes")
    S.SetResolution(0, 600, true)
    assert(S.width == 800 and S.fullScreen == false, "a size of 0 is refused")
    local cam = LuaUtils.CameraEx._ctor(0)
    assert(LuaUtils.CameraEx.get_pixelWidth(cam) == 800, "a camera draws on the screen's pixels")
    S.SetResolution(w, h, full)
end

function T.engine_module()
    assert(type(Engine.Time.deltaTime) == "number")
    Engine.Input.injectKeyDown("Space")
    assert(Engine.Input.GetKeyDown("Space") == false, "injected keys count from the next frame")
    assert(not pcall(Engine.Input.GetKeyDown, "NoSuchKey"))
    local so = Engine.SceneObject.New("FromLua")
    assert(so.name == "FromLua" and so.transform ~= nil)
    local b = F.OrnBehaviour.link(so, F.OrnTable({}), true)
    assert(b.enabled == true, "a derived class answers its base's members")
    Engine.Object.DestroyImmediate(so)
end

function T.int64_crosses_without_loss()
    local big = int64.new("9007199254740993")
    local map = F.OrnTable()
    map:setValue("big", big)
    assert(int64.tostring(map:getValue("big")) == "9007199254740993")
end

function T.script_surface_for_tables_handles_and_delegates()
    local t = F.OrnTable({ a = 1 })
    assert(t:get_Item("a") == 1)
    t:set_Item("b", 2)
    assert(t:getValue("b") == 2, "the indexer writes the script table")
    assert(F.OrnTable.safeClear(t) == nil and not t:isValid())
    F.OrnTable.safeClear(nil)
    local f = F.OrnFunction(function() return 1 end)
    F.OrnUtility.safeClear(f)
    assert(f:call({}) == nil, "a cleared function calls nothing")
    local u = F.OrnTable({})
    F.OrnUtility.safeClear(u)
    assert(not u:isValid())
    local seen
    local d = F.OrnDelegate(function(x) seen = x end)
    F.OrnUtility.safeClear(d)
    assert(d:call({ 1 }) == nil and seen == nil)
    F.OrnUtility.safeClear(nil)
end

function T.delegate_proxy_operations_are_installed_by_the_boot()
    local P = F.DelegateProxy
    local got
    local function f(...) got = { ... } return "r" end
    local fn = F.OrnFunction(f)
    local call = assert(P.CreateDelegate("Action", fn))
    assert(F.OrnDelegate(call):call({ 1, 2 })[1] == "r" and got[1] == 1 and got[2] == 2)
    local self = {}
    local bound = P.CreateDelegate("Action", fn, F.OrnTable(self))
    F.OrnDelegate(bound):call({ "x" })
    assert(got[1] == self and got[2] == "x", "the self table comes first")
    assert(P.RemoveDelegate(call, F.OrnFunction(f)) == nil, "the same script function is taken out")
    assert(P.RemoveDelegate(call, F.OrnFunction(print)) == call)
    assert(P.RemoveDelegate(call, call) == nil and P.RemoveDelegate(call, bound) == call)
end

function T.path_lookups_honour_index()
    local god = F.OrnObject.sGetObject("GAME_GOD")
    proxied = setmetatable({}, { __index = { inner = { v = 3, fn = function() return "via" end } } })
    assert(god:getTable("proxied.inner"):getValue("v") == 3)
    assert(god:getFunction("proxied.inner.fn"):call({})[1] == "via")
    assert(god:getTable("proxied.missing.deeper") == nil)
    raising = setmetatable({}, { __index = function() error("no such part") end })
    local ok, message = pcall(god.getTable, god, "raising.x")
    assert(not ok and message:find("no such part"), tostring(message))
    assert(god:getFunction("OrnFramework.OrnTable.safeClear") ~= nil, "class tables are indexed as scripts see them")
    proxied, raising = nil, nil
end

return T
