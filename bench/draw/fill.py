# One flood fill of a whole picture of 1000 x 1000 pixels, crossed by a line it flows around.
from PIL import Image, ImageDraw

image = Image.new("RGB", (1000, 1000), "white")
draw = ImageDraw.Draw(image)
draw.line([(0, 500), (900, 500)], fill=(0, 0, 0))
ImageDraw.floodfill(image, (500, 100), (0, 0, 255))
for point in [(0, 999), (0, 500)]:
    r, g, b = image.getpixel(point)
    print(f"&h{r:02X}{g:02X}{b:02X}")
