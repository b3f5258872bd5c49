# Fills a grid of 100 columns and 1,000 rows (ttk.Treeview with 100 columns) cell by cell and
# reads it back.
import tkinter as tk
from tkinter import ttk

root = tk.Tk()
columns = [str(c) for c in range(1, 101)]
grid = ttk.Treeview(root, columns=columns, show="headings")
grid.pack()
rows = [grid.insert("", "end", values=[""] * 100) for _ in range(1000)]
for i, row in enumerate(rows, 1):
    for j in range(1, 101):
        grid.set(row, str(j), i * j)
root.update()
lines = [",".join(str(v) for v in grid.item(row, "values")) for row in rows]
print(f"100,{len(lines)}")
root.destroy()
