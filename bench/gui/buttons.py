# Makes 1,000 buttons in a window.
import tkinter as tk

root = tk.Tk()
buttons = []
for i in range(1, 1001):
    button = tk.Button(root, text=f"ボタン{i}")
    button.place(x=(i % 20) * 40, y=(i // 20) * 12)
    buttons.append(button)
root.update()
print(len(buttons))
root.destroy()
