# Fills a list view (ttk.Treeview with five columns) with 10,000 rows and reads them back.
import tkinter as tk
from tkinter import ttk

root = tk.Tk()
columns = [f"列{i}" for i in range(1, 6)]
view = ttk.Treeview(root, columns=columns[1:], show="headings")
view.pack()
for i in range(1, 10001):
    view.insert("", "end", text=str(i), values=("b", "c", "d", "e"))
root.update()
lines = [view.item(item, "text") + "," + ",".join(view.item(item, "values"))
         for item in view.get_children()]
print(len(lines))
root.destroy()
