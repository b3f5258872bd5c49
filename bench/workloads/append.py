# Inside a function: at module level CPython cannot append in place and copies the whole text at
# each step, which would measure that quirk instead of appending.
def main():
    text = ""
    for _ in range(100000):
        text = text + "あいう"
    print(len(text))


main()
