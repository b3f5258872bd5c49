# A picture of 1000 x 1000 pixels with a few figures, saved as PNG ten times.
import os
import random
import tempfile

from PIL import Image, ImageDraw

image = Image.new("RGB", (1000, 1000), "white")
draw = ImageDraw.Draw(image)
draw.ellipse([100, 100, 899, 699], fill=(0, 0, 255))
draw.line([(0, 0), (999, 999)], fill=(255, 0, 0))
path = os.path.join(tempfile.gettempdir(), f"wagora_bench_{random.randrange(1000000000)}.png")
for i in range(10):
    image.save(path)
os.remove(path)
print("保存しました")
