local pieces = { "return ", "1 + ", "2" }
local i = 0
local f = load(function() i = i + 1 return pieces[i] end)
local g, e = load(function() return ("x"):rep(65536) end)
local h = loadstring("local t = {...} return #t")
local d = string.dump(function() return 1 end)
local p, pe = loadstring(d)
local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
co(1) co(5)
setmetatable(_G, { __index = function(t, k) return k end })
local x = undefined_name .. "!"
