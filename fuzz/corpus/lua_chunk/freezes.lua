collectgarbage("setpause", 1)
collectgarbage("setstepmul", 2^30)
local t = {}
for i = 1, 2000 do t[i] = { i } end
collectgarbage("setpause", 0/0)
collectgarbage("setstepmul", -1)
package.path = string.rep("?;", 65)
pcall(require, "absent")
package.path = string.rep("x?;", 100000)
pcall(require, "absent")
package.path = string.rep("?", 4000)
pcall(require, string.rep("a", 100000))
package.path = "./?.lua"
local n = 0
local f, e = load(function() n = n + 1 if n > 5000 then return nil end return " " end)
