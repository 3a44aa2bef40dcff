local t = require("orntest")
local inventory = require("game/inventory")
local T = {}

function T.adding_and_taking_keep_counts()
    local bag = inventory.new()
    inventory.add(bag, "potion", 3)
    inventory.add(bag, "key")
    inventory.take(bag, "potion", 2)
    t.equal(bag.items, {potion = 1, key = 1})
    t.equal(inventory.count(bag), 2)
end

function T.taking_more_than_there_is_fails()
    local bag = inventory.new()
    inventory.add(bag, "arrow", 2)
    t.fails(function() inventory.take(bag, "arrow", 5) end, "not enough arrow")
    t.fails(inventory.add, "needs a name", bag, "")
end

function T.the_clock_counts_frames_when_stepped()
    clock.keepRunning = true
    local before = clock.frames
    t.step(2)
    t.equal(clock.frames, before + 2)
    t.near(Engine.Time.time, (before + 2) / 30, 1e-4)
end

return T
