# Adds 10,000 nodes to a tree (ttk.Treeview), a hundred under each of a hundred top nodes, and
# reads back their paths.
import tkinter as tk
from tkinter import ttk

root = tk.Tk()
tree = ttk.Treeview(root)
tree.pack()
for i in range(1, 101):
    top = tree.insert("", "end", text=f"親{i}")
    for j in range(1, 100):
        tree.insert(top, "end", text=f"子{j}")
root.update()
paths = []
for top in tree.get_children():
    paths.append(tree.item(top, "text"))
    for child in tree.get_children(top):
        paths.append(tree.item(top, "text") + "\\" + tree.item(child, "text"))
print(len(paths))
root.destroy()
