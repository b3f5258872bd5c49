local parts = {}
for i = 1, 100000 do
  parts[#parts + 1] = "あいう"
end
local text = table.concat(parts)
print(utf8.len(text))
