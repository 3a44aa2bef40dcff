-- What the game says; edit it while the game runs.
local M = {}
local GREETING = "hello"

function M.line(count)
    return GREETING .. " " .. count
end

return M
