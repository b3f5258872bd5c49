# 100,000 lines across a picture of 1000 x 1000 pixels.
from PIL import Image, ImageDraw

image = Image.new("RGB", (1000, 1000), "white")
draw = ImageDraw.Draw(image)
for i in range(100):
    for j in range(1000):
        draw.line([(j, 0), (999 - j, 999)], fill=(0, 0, 0))
r, g, b = image.getpixel((500, 500))
print(f"&h{r:02X}{g:02X}{b:02X}")
