text = ""
for _ in range(100000):
    text = text + "あいう"
print(len(text))
