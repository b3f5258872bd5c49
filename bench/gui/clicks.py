# Counts 10,000 clicks on one button: each is a press and a release put on the event queue and
# taken off it by the event loop, which runs the button's command as a person's click would.
import tkinter as tk

CLICKS = 10000
count = 0


def clicked():
    global count
    count = count + 1


root = tk.Tk()
button = tk.Button(root, text="ボタン1", command=clicked)
button.place(x=0, y=0, width=100, height=30)
root.update()
# Tk's button only runs its command on a release while the pointer is inside it.
button.event_generate("<Enter>", x=5, y=5)
for _ in range(CLICKS):
    button.event_generate("<ButtonPress-1>", x=5, y=5, when="tail")
    button.event_generate("<ButtonRelease-1>", x=5, y=5, when="tail")
    root.update()
print(count)
root.destroy()
