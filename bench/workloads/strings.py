text = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で猫は泣いていた"
total = 0
for _ in range(100000):
    new = text.replace("猫", "犬")
    total = total + new.find("犬") + 1
print(total)
