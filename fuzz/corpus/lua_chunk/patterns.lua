local s = ("key = value; other = 12"):rep(3)
for k, v in s:gmatch("(%w+)%s*=%s*(%w+)") do Last = k .. v end
local n = select(2, s:gsub("%d+", function(d) return d * 2 end))
local a, b = string.find(s, "[%a_][%w_]*", 3)
local m = s:match("^(.-);%s*(.*)$")
local f = string.find(s, "=", 1, true)
local ok = pcall(string.find, s, ("a*"):rep(40) .. "b")
local big = pcall(string.match, ("x"):rep(2 ^ 20 + 1), "x")
local bal = ("(a(b)c)"):match("%b()") .. ("THE (quick) fox"):gsub("%f[%a]%a+", "w")
