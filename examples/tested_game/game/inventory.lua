-- Items by name with counts; stacks never go below zero.
local M = {}

function M.new() return {items = {}} end

function M.add(bag, name, n)
    assert(type(name) == "string" and name ~= "", "an item needs a name")
    bag.items[name] = (bag.items[name] or 0) + (n or 1)
end

function M.take(bag, name, n)
    local have = bag.items[name] or 0
    if have < (n or 1) then error("not enough " .. name) end
    bag.items[name] = have - (n or 1)
    if bag.items[name] == 0 then bag.items[name] = nil end
end

function M.count(bag)
    local total = 0
    for _, n in pairs(bag.items) do total = total + n end
    return total
end

return M
