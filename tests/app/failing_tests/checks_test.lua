local t = require("orntest")
local T = {}

function T.a_table_differs_deep_inside()
    t.equal({hero = {hp = 10, items = {"sword", "shield"}}}, {hero = {hp = 10, items = {"sword", "bow"}}})
end

function T.a_number_is_not_near()
    t.near(0.5, 0.25, 0.01, "speed")
end

function T.an_expected_error_does_not_come()
    t.fails(function() end, "boom")
end

function T.passes()
    t.equal({1, {2}}, {1, {2}})
end

function T.raises_by_itself()
    local hero = nil
    return hero.hp
end

return T
