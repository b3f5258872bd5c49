items = [(i * 7919) % 100003 for i in range(1, 100001)]
items.sort(reverse=True)
text = ",".join(str(x) for x in items)
print(len(text))
print(items[0])
