# Flood fills of a picture of 1000 x 1000 pixels, the whole of it each time, ten times over.
from PIL import Image, ImageDraw

image = Image.new("RGB", (1000, 1000), "white")
for i in range(5):
    ImageDraw.floodfill(image, (500, 500), (255, 0, 0))
    ImageDraw.floodfill(image, (500, 500), (255, 255, 255))
ImageDraw.floodfill(image, (500, 500), (0, 0, 255))
r, g, b = image.getpixel((0, 0))
print(f"&h{r:02X}{g:02X}{b:02X}")
