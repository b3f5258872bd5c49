# Writes and reads back 100,000 properties: fifty passes over 1,000 buttons, each pass writing
# the caption and the width of every button and reading both back.
import tkinter as tk

root = tk.Tk()
buttons = []
for i in range(1, 1001):
    button = tk.Button(root, text=f"ボタン{i}")
    button.place(x=(i % 20) * 40, y=(i // 20) * 12)
    buttons.append(button)
root.update()
total = 0
for j in range(1, 51):
    for button in buttons:
        button.configure(text=j)
        button.configure(width=j + 100)
        total = total + int(button.cget("text")) + int(button.cget("width"))
root.update()
print(total)
root.destroy()
