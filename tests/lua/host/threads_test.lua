-- Worker-thread jobs as scripts start and watch them: frames are driven by hand.
local F = OrnFramework
local T = {}

local function manager()
    return F.OrnObject.sGetObject("ThreadManager")
end

-- Runs registry passes until `condition` holds (bounded by ten seconds of CPU time).
local function frameUntil(condition)
    local limit = os.clock() + 10
    while not condition() do
        if os.clock() > limit then return false end
        F.OrnObject.sUpdate(0, 0)
    end
    return true
end

local function listEmpty()
    return #manager().mThreads == 0
end

function T.a_script_built_job_completes_at_once_and_reports_next_frame()
    local ran, completions = false, 0
    local work = F.OrnThreadFunction(function() ran = true end)
    assert(work.doneDelegate == false, "a script function is not kept as work")
    local done = F.OrnThreadDoneFunction(function() completions = completions + 1 end)
    local entry = F.OrnThread.sStartThread(work, done, { 1, "two" })
    assert(manager() ~= nil, "the module was created and registered on first use")
    local p = entry.paramsData
    assert(p[1] == entry and p[2] == 1 and p[3] == "two", "the entry comes first, then the parameters")
    assert(frameUntil(function() return completions == 1 end), "the completion ran")
    assert(not ran, "script work never runs on a worker")
    assert(entry.isDone and not entry.isFailed)
    assert(entry.doneFunction == nil and entry.callFunction == nil, "reporting drops both callables")
    assert(entry.thread == nil)
    assert(listEmpty())
end

function T.a_job_without_completion_is_still_removed()
    local entry = F.OrnThread.sStartThread(nil, nil)
    assert(frameUntil(listEmpty))
    assert(entry.isDone)
    local other = manager():startThread(F.OrnThreadFunction(), nil, {})
    assert(frameUntil(listEmpty))
    assert(other.isDone)
end

function T.a_raising_completion_is_called_once_and_spares_the_others()
    local calls, after = 0, 0
    local raising = F.OrnThread.sStartThread(nil, F.OrnThreadDoneFunction(function()
        calls = calls + 1
        error("completion failed")
    end))
    local other = F.OrnThread.sStartThread(nil, F.OrnThreadDoneFunction(function() after = after + 1 end))
    -- Both finished before the frame, so one update reports them one after the other.
    local limit = os.clock() + 10
    while not (raising.isDone and other.isDone) and os.clock() < limit do end
    F.OrnObject.sUpdate(0, 0)
    assert(after == 1, "the completion after the raising one ran")
    for _ = 1, 5 do F.OrnObject.sUpdate(0, 0) end
    assert(calls == 1, "called " .. calls .. " times")
    assert(listEmpty())
end

function T.fields_are_readable_and_writable()
    local entry = F.OrnThreadData(nil, nil, { "a" })
    assert(entry.isDone == false and entry.process == 0 and entry.thread == nil)
    entry.process = 0.25
    assert(entry.process == 0.25)
    entry.paramsData = { entry, "b", "c" }
    local p = entry.paramsData
    assert(#p == 3 and p[1] == entry and p[2] == "b" and p[3] == "c")
    local fired = false
    entry.doneFunction = F.OrnThreadDoneFunction(function() fired = true end)
    entry:start()
    local limit = os.clock() + 10
    while not entry.isDone and os.clock() < limit do end
    assert(entry.isDone)
    entry:quit()
    assert(fired and entry.doneFunction == nil)
    local done = F.OrnThreadDoneFunction(function() end)
    assert(done.doneFunction ~= nil)
    done.doneFunction = nil
    done:call()
end

-- A game rewrites the parameters of jobs it started while their workers run: the old
-- parameters' tables and functions must still be released on the main thread (the builds made
-- to find faults abort otherwise), and a script's isDone never reports a job early.
function T.rewriting_the_parameters_of_running_jobs()
    local completions = 0
    for i = 1, 300 do
        local entry = F.OrnThread.sStartThread(nil, F.OrnThreadDoneFunction(function()
            completions = completions + 1
        end), { { i }, function() return i end, "plain" })
        entry.paramsData = { entry, { replaced = i } }
        entry.isDone = true
        if i % 50 == 0 then collectgarbage() end
    end
    assert(frameUntil(listEmpty), "every job was reported")
    assert(completions == 300, "each completion ran once: " .. completions)
    collectgarbage()
end

return T
