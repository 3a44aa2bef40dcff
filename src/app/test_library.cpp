/*
 * Holds the Lua source of the assertion module that test files load. Run as a chunk with the
 * frame-stepping function as its argument, it returns a table of checks. A check that does not
 * hold raises a Lua error, which ends the test that called it, so a test that returns normally has
 * passed.
 */
#include "app/test_library.h"

namespace orn::app {

// equal walks both tables together and sorts keys by their text, so the reported difference does
// not hang on table order: equal({a={1,2}}, {a={1,3}}) gives "value.a[2]: expected 3, got 2". A
// pair already met counts as equal, which ends the walk on tables that contain themselves. fail
// raises at level 3, counting itself and the check as 1 and 2, so the message points at the line
// in the test.
const char* const kTestLibrarySource = R"LUA(
local M = {}
local step = ...

local function show(v)
    if type(v) == "string" then return string.format("%q", v) end
    return tostring(v)
end

-- The first place where two values differ, as a path and the two values; nil when equal.
local function difference(actual, expected, path, seen)
    if actual == expected then return nil end
    if type(actual) ~= "table" or type(expected) ~= "table" then
        return path, actual, expected
    end
    seen = seen or {}
    if seen[actual] == expected then return nil end
    seen[actual] = expected
    local keys = {}
    for k in pairs(expected) do keys[#keys + 1] = k end
    for k in pairs(actual) do if expected[k] == nil then keys[#keys + 1] = k end end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    for _, k in ipairs(keys) do
        local at = path .. (type(k) == "string" and ("." .. k) or ("[" .. tostring(k) .. "]"))
        local where, a, e = difference(actual[k], expected[k], at, seen)
        if where then return where, a, e end
    end
    return nil
end

local function fail(message, level)
    error(message, (level or 1) + 2)
end

-- Deep equality of values and tables; the message names the first difference.
function M.equal(actual, expected, message)
    local where, a, e = difference(actual, expected, "value")
    if where then
        fail((message and message .. ": " or "") .. where .. ": expected " .. show(e) .. ", got " .. show(a))
    end
end

-- |actual - expected| <= tolerance (default 1e-6).
function M.near(actual, expected, tolerance, message)
    tolerance = tolerance or 1e-6
    if type(actual) ~= "number" or math.abs(actual - expected) > tolerance then
        fail((message and message .. ": " or "") .. "expected " .. show(expected) .. " within " .. tolerance ..
             ", got " .. show(actual))
    end
end

-- fn(...) must raise; when a pattern is given the error's text must match it. Answers the error.
function M.fails(fn, pattern, ...)
    local ok, err = pcall(fn, ...)
    if ok then fail("expected an error" .. (pattern and (" matching " .. show(pattern)) or "")) end
    if pattern and not tostring(err):find(pattern) then
        fail("expected an error matching " .. show(pattern) .. ", got " .. show(err))
    end
    return err
end

function M.truthy(value, message)
    if not value then fail(message or ("expected a true value, got " .. show(value))) end
    return value
end

-- Runs n frames of the engine (1 by default): Update, LateUpdate, timers and routines run.
function M.step(n) step(n or 1) end

return M
)LUA";

}  // namespace orn::app
