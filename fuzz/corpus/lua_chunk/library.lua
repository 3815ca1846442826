local t = os.time() local d = os.date("*t", t) local c = os.clock()
local diff = os.difftime(t, t - 60) .. os.date("%Y-%m-%d %H:%M:%S %%")
local f, msg = io.open("/etc/hostname", "w")
local r = io.open("/etc/hostname") if r then r:read("*l") r:write("x") r:close() end
for l in io.lines("/etc/passwd") do break end
local tbl = {} for i = 1, 1000 do tbl[#tbl + 1] = tostring(i) end
table.sort(tbl, function(a, b) return a > b end)
local s = table.concat(tbl, ","):sub(10, -10):upper():rep(3, "")
local ok, err = pcall(error, { code = 1 })
local big = pcall(function() local u = {} while true do u[#u + 1] = ("y"):rep(4096) .. #u end end)
local spin = pcall(function() while true do end end)
string.format("%5.2f %q %x %s", 3.14159, "a\nb", 255, nil)
