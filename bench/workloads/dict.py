d = {}
for i in range(1, 100001):
    d["k%d" % i] = i
total = 0
for i in range(1, 100001):
    total = total + d["k%d" % i]
print(total)
