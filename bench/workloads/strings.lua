local text = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で猫は泣いていた"
local total = 0
for _ = 1, 100000 do
  local new = text:gsub("猫", "犬")
  local byte = new:find("犬", 1, true)
  total = total + utf8.len(new:sub(1, byte - 1)) + 1
end
print(total)
