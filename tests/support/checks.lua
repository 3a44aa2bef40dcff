-- Checks the Lua test files share; the suite harness loads this file as the module "checks".
local checks = {}

function checks.near(a, b, tolerance) return math.abs(a - b) <= (tolerance or 1e-4) end

function checks.expectVector(v, x, y, z, what, tolerance)
    assert(checks.near(v.x, x, tolerance) and checks.near(v.y, y, tolerance) and checks.near(v.z, z, tolerance),
        string.format("%s: got (%g, %g, %g), want (%g, %g, %g)", what, v.x, v.y, v.z, x, y, z))
end

-- A 4x4 identity matrix as scripts write matrices ({m00 =, ..., m33 =}).
function checks.identityMatrix()
    local m = {}
    for r = 0, 3 do for c = 0, 3 do m["m" .. r .. c] = r == c and 1 or 0 end end
    return m
end

-- Calls f(...), which must fail with a message holding `pattern` (plain text).
function checks.fails(pattern, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "the call did not fail: " .. pattern)
    assert(tostring(err):find(pattern, 1, true), "unexpected error: " .. tostring(err))
end

return checks
