-- Asset requests over the sources scripts can hand them.
local F = OrnFramework
local T = {}

function T.object_and_composite_requests()
    local object = Engine.SceneObject.New("ready")
    local ready = F.OrnAssetsRequest(object)
    assert(ready.isDone and ready.asset == object and ready.progress == 0)
    local job = F.OrnThreadData(nil, nil, {})
    local waiting = F.OrnAssetsRequest(job)
    local group = F.OrnAssetsRequest.composite({ ready, waiting })
    assert(not group.isDone and group.progress == 0.5, tostring(group.progress))
    assert(group.asset == object, "a composite yields its first part's asset")
    job.isDone = true
    assert(group.isDone and group.progress == 1)
    Engine.Object.DestroyImmediate(object)
end

function T.a_scene_load_request_changes_the_scene_when_seen_done()
    local stray = Engine.SceneObject.New("stray")
    local request = F.OrnAssetsRequest(Engine.Resources.LoadSceneAsync(1))
    local limit = os.clock() + 10
    while not request.isDone do assert(os.clock() < limit, "the scene load never ended") end
    assert(stray:destroyed(), "the scene changed")
    assert(request.asset == nil)
end

function T.call_runs_the_action_once()
    local request = F.OrnAssetsRequest(nil)
    local runs = 0
    request.callAction = function(r) runs = runs + 1 assert(r == request) end
    request:call()
    request:call()
    assert(runs == 1)
end

return T
