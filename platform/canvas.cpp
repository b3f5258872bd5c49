// Figures and text drawn with cairo and pango into rasters, through the libraries loaded on first
// use (pango's cairo library brings cairo, pango and GObject with it).
#include "platform/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/lazy_library.h"
#include "platform/thin_figures.h"

namespace wagora::platform {

namespace {

#define LIB(name) WAGORA_LAZY(kPangoCairoLibrary, name)

constexpr char kDefaultFamily[] = "IPAGothic";

// One cairo context on one raster, kept between calls: scripts draw thousands of figures one
// statement at a time on the same image, and making a surface and a context for each costs more
// than drawing a short line. A raster that moved or changed its size gets a new one.
struct Context {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};
Context cached;

void Release() {
  if (cached.cr) LIB(cairo_destroy)(cached.cr);
  if (cached.surface) LIB(cairo_surface_destroy)(cached.surface);
  cached = {};
}

cairo_surface_t* SurfaceOf(Raster& raster) {
  return LIB(cairo_image_surface_create_for_data)(
      reinterpret_cast<unsigned char*>(raster.pixels.data()), CAIRO_FORMAT_ARGB32, raster.width,
      raster.height, raster.width * 4);
}

// A context on the raster, in its initial state, or null when nothing can be drawn there.
cairo_t* ContextFor(Raster& raster) {
  if (raster.width <= 0 || raster.height <= 0 || !DrawingAvailable()) return nullptr;
  if (cached.pixels != raster.pixels.data() || cached.width != raster.width ||
      cached.height != raster.height) {
    Release();
    cached.surface = SurfaceOf(raster);
    cached.cr = LIB(cairo_create)(cached.surface);
    cached.pixels = raster.pixels.data();
    cached.width = raster.width;
    cached.height = raster.height;
  } else {
    // The pixels may have been written directly since (points, flood fills).
    LIB(cairo_surface_mark_dirty)(cached.surface);
  }
  cairo_t* cr = cached.cr;
  if (LIB(cairo_status)(cr) != CAIRO_STATUS_SUCCESS) {
    Release();
    return nullptr;
  }
  LIB(cairo_new_path)(cr);
  LIB(cairo_identity_matrix)(cr);
  LIB(cairo_set_antialias)(cr, CAIRO_ANTIALIAS_NONE);
  LIB(cairo_set_operator)(cr, CAIRO_OPERATOR_OVER);
  return cr;
}

void Finish() {
  LIB(cairo_surface_flush)(cached.surface);
}

void SetColour(cairo_t* cr, int rgb) {
  LIB(cairo_set_source_rgb)
  (cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Coordinates far outside any raster are brought near it, so that cairo's fixed-point numbers
// never overflow; what they draw inside stays the same for the lines and boxes that use them.
double Near(double value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, -1.0e6, 1.0e6);
}

// A pen of odd width is centred on the middle of pixels, so that a thin line covers whole
// pixels.
double PenOffset(double width) {
  return static_cast<long>(std::lround(width)) % 2 == 1 ? 0.5 : 0.0;
}

void SetPen(cairo_t* cr, int rgb, double width) {
  SetColour(cr, rgb);
  LIB(cairo_set_line_width)(cr, std::max(1.0, width));
  LIB(cairo_set_line_cap)(cr, width > 1.5 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  LIB(cairo_set_line_join)(cr, CAIRO_LINE_JOIN_MITER);
}

PangoLayout* LayoutFor(cairo_t* cr, ustring_view text, const CanvasFont& font) {
  PangoLayout* layout = LIB(pango_cairo_create_layout)(cr);
  const std::string utf8 = ToUtf8(text);
  LIB(pango_layout_set_text)(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoFontDescription* description = LIB(pango_font_description_new)();
  const std::string family = font.name.empty() ? std::string(kDefaultFamily) : ToUtf8(font.name);
  LIB(pango_font_description_set_family)(description, family.c_str());
  const double pixels = std::clamp(font.points > 0 ? font.points : 9.0, 1.0, 2000.0) * 96.0 / 72.0;
  LIB(pango_font_description_set_absolute_size)(description, pixels * PANGO_SCALE);
  LIB(pango_font_description_set_weight)
  (description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  LIB(pango_font_description_set_style)
  (description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  LIB(pango_layout_set_font_description)(layout, description);
  LIB(pango_font_description_free)(description);
  if (font.underline || font.strike) {
    PangoAttrList* attributes = LIB(pango_attr_list_new)();
    if (font.underline) {
      PangoAttribute* underline = LIB(pango_attr_underline_new)(PANGO_UNDERLINE_SINGLE);
      LIB(pango_attr_list_insert)(attributes, underline);
    }
    if (font.strike) {
      PangoAttribute* strike = LIB(pango_attr_strikethrough_new)(TRUE);
      LIB(pango_attr_list_insert)(attributes, strike);
    }
    LIB(pango_layout_set_attributes)(layout, attributes);
    LIB(pango_attr_list_unref)(attributes);
  }
  return layout;
}

// Whether a pen is one pixel wide: such figures are drawn by our own rasterisers.
bool Thin(double width) {
  return !(width >= 1.5);
}

int64_t Pixel(double value) {
  return std::llround(Near(value));
}

}  // namespace

bool DrawingAvailable(std::string* why) {
  if (kPangoCairoLibrary.Loaded()) return true;
  if (why) *why = kPangoCairoLibrary.Failure();
  return false;
}

bool GrowRaster(Raster& raster, int width, int height, uint32_t fill) {
  width = std::max(width, raster.width);
  height = std::max(height, raster.height);
  if (width == raster.width && height == raster.height) return true;
  if (!RasterSizeAllowed(width, height)) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
  for (int y = 0; y < raster.height; ++y) {
    std::copy_n(&raster.At(0, y), raster.width, &pixels[static_cast<size_t>(y) * width]);
  }
  raster.pixels.swap(pixels);
  raster.width = width;
  raster.height = height;
  return true;
}

bool DrawLine(Raster& raster, double x1, double y1, double x2, double y2, int rgb, double width) {
  if (Thin(width)) {
    ThinLine(raster, Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), OpaquePixel(rgb));
    return true;
  }
  cairo_t* cr = ContextFor(raster);
  if (!cr) return false;
  SetPen(cr, rgb, width);
  const double offset = PenOffset(width);
  LIB(cairo_move_to)(cr, Near(x1) + offset, Near(y1) + offset);
  LIB(cairo_line_to)(cr, Near(x2) + offset, Near(y2) + offset);
  LIB(cairo_stroke)(cr);
  Finish();
  return true;
}

bool DrawEllipse(Raster& raster, double x, double y, double w, double h, int rgb, double width,
                 bool filled) {
  if (Thin(width)) {
    ThinEllipse(raster, Pixel(x), Pixel(y), Pixel(w), Pixel(h), OpaquePixel(rgb), filled);
    return true;
  }
  cairo_t* cr = ContextFor(raster);
  if (!cr) return false;
  x = Near(x), y = Near(y), w = Near(w), h = Near(h);
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  const double pen = std::max(1.0, width);
  // The outline lies inside the box, as the window system draws it.
  const double rx = std::max(0.0, (w - pen) / 2), ry = std::max(0.0, (h - pen) / 2);
  SetPen(cr, rgb, width);
  if (rx > 0 && ry > 0) {
    LIB(cairo_save)(cr);
    LIB(cairo_translate)(cr, x + w / 2, y + h / 2);
    LIB(cairo_scale)(cr, rx, ry);
    LIB(cairo_arc)(cr, 0, 0, 1, 0, 2 * M_PI);
    LIB(cairo_restore)(cr);
    if (filled) LIB(cairo_fill_preserve)(cr);
    LIB(cairo_stroke)(cr);
  } else {
    // A box too thin for a curve is a line.
    LIB(cairo_rectangle)(cr, x, y, std::max(w, 1.0), std::max(h, 1.0));
    LIB(cairo_fill)(cr);
  }
  Finish();
  return true;
}

bool DrawBox(Raster& raster, double x1, double y1, double x2, double y2, int rgb, double width,
             bool filled) {
  if (Thin(width)) {
    ThinBox(raster, Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), OpaquePixel(rgb), filled);
    return true;
  }
  cairo_t* cr = ContextFor(raster);
  if (!cr) return false;
  x1 = Near(x1), y1 = Near(y1), x2 = Near(x2), y2 = Near(y2);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  SetPen(cr, rgb, width);
  if (filled) {
    LIB(cairo_rectangle)(cr, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    LIB(cairo_fill)(cr);
  }
  const double offset = PenOffset(width);
  LIB(cairo_set_line_cap)(cr, CAIRO_LINE_CAP_SQUARE);
  LIB(cairo_rectangle)(cr, x1 + offset, y1 + offset, x2 - x1, y2 - y1);
  LIB(cairo_stroke)(cr);
  Finish();
  return true;
}

std::optional<double> DrawText(Raster& raster, double x, double y, ustring_view text, int rgb,
                               const CanvasFont& font) {
  cairo_t* cr = ContextFor(raster);
  if (!cr) return std::nullopt;
  // Letters are smoothed, as the desktop shows text.
  LIB(cairo_set_antialias)(cr, CAIRO_ANTIALIAS_GRAY);
  PangoLayout* layout = LayoutFor(cr, text, font);
  SetColour(cr, rgb);
  LIB(cairo_move_to)(cr, Near(x), Near(y));
  LIB(pango_cairo_show_layout)(cr, layout);
  int width = 0, height = 0;
  LIB(pango_layout_get_pixel_size)(layout, &width, &height);
  LIB(g_object_unref)(layout);
  Finish();
  return width;
}

std::optional<std::pair<double, double>> MeasureText(ustring_view text, const CanvasFont& font) {
  if (!DrawingAvailable()) return std::nullopt;
  cairo_surface_t* surface = LIB(cairo_image_surface_create)(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = LIB(cairo_create)(surface);
  PangoLayout* layout = LayoutFor(cr, text, font);
  int width = 0, height = 0;
  LIB(pango_layout_get_pixel_size)(layout, &width, &height);
  LIB(g_object_unref)(layout);
  LIB(cairo_destroy)(cr);
  LIB(cairo_surface_destroy)(surface);
  return std::pair<double, double>(width, height);
}

bool DrawPicture(Raster& target, const Raster& picture, double x, double y, double w, double h) {
  if (picture.width <= 0 || picture.height <= 0 || w == 0 || h == 0) return true;
  cairo_t* cr = ContextFor(target);
  if (!cr) return false;
  Raster& source = const_cast<Raster&>(picture);  // cairo only reads it
  cairo_surface_t* surface = SurfaceOf(source);
  LIB(cairo_translate)(cr, Near(x), Near(y));
  LIB(cairo_scale)(cr, Near(w) / picture.width, Near(h) / picture.height);
  LIB(cairo_set_source_surface)(cr, surface, 0, 0);
  // Scaled pictures keep hard pixel edges, as a stretched copy of the window system shows them.
  LIB(cairo_pattern_set_filter)(LIB(cairo_get_source)(cr), CAIRO_FILTER_NEAREST);
  LIB(cairo_paint)(cr);
  LIB(cairo_set_source_rgb)(cr, 0, 0, 0);  // lets go of the picture's surface
  LIB(cairo_surface_destroy)(surface);
  Finish();
  return true;
}

}  // namespace wagora::platform
