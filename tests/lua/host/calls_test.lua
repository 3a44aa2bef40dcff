-- Host-to-script calls with many arguments: every count arrives whole on both VMs.
local F = OrnFramework
local T = {}

local counts = { 0, 1, 40, 300, 5000 }

local function numbers(n)
    local t = {}
    for i = 1, n do t[i] = i end
    return t
end

function T.function_handle_calls_pass_every_argument()
    local f = F.OrnFunction(function(...) return select("#", ...), ... end)
    for _, n in ipairs(counts) do
        local results = f:call(numbers(n))
        assert(results[1] == n, n .. " arguments arrived as " .. tostring(results[1]))
        assert(#results == n + 1, n .. " arguments came back as " .. (#results - 1))
        for i = 1, n do assert(results[i + 1] == i, "argument " .. i .. " of " .. n .. " is " .. tostring(results[i + 1])) end
    end
end

function T.too_many_arguments_is_a_clear_error()
    local f = F.OrnFunction(function(...) return select("#", ...) end)
    local ok, message = pcall(f.call, f, numbers(100000))
    assert(not ok and tostring(message):find("stack overflow", 1, true), tostring(message))
end

return T
