-- State that lives on across reloads of the other modules (and of this one: `count` keeps its
-- value when the new version declares it too).
local M = {}
local count = 0

function M.tick() count = count + 1 end
function M.count() return count end

return M
