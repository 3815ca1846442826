-- Library calls sized by script numbers, the standard input and file handles, and reads outside the
-- data.
pcall(unpack, {}, 0, 2^31 - 1)
pcall(unpack, {1, 2, 3}, -2, 2)
print(select('#', select(-1, 1, 2, 3)), pcall(select, 2^31, 1))
print(string.rep('ab', 3), pcall(string.rep, 'x', 2^40), #string.rep('', 2^50))
print(table.concat({1, 2, 3}, ',', 2), pcall(table.concat, {}, '', -2^31, 2^31 - 1))
print(debug.getfenv, getmetatable(io.input()), pcall(io.read), pcall(loadfile), pcall(newproxy, io.input()))
print(io.open('/etc/passwd'), pcall(dofile, '/etc/passwd'), loadfile('../x.lua'))
package.path = '/tmp/?.lua'
print(pcall(require, 'x'))
