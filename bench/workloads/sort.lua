local items = {}
for i = 1, 100000 do items[i] = (i * 7919) % 100003 end
table.sort(items, function(a, b) return a > b end)
local text = table.concat(items, ",")
print(#text)
print(items[1])
