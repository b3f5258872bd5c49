# 10,000 filled circles on a picture of 1000 x 1000 pixels.
from PIL import Image, ImageDraw

image = Image.new("RGB", (1000, 1000), "white")
draw = ImageDraw.Draw(image)
for i in range(100):
    for j in range(100):
        x, y = j * 9, i * 9
        draw.ellipse([x, y, x + 19, y + 19], fill=(255, 0, 0), outline=(255, 0, 0))
for point in [(901, 901), (450, 450)]:
    r, g, b = image.getpixel(point)
    print(f"&h{r:02X}{g:02X}{b:02X}")
