// Picture files through the desktop's picture loader (GdkPixbuf) for reading, cairo's PNG writer,
// libjpeg for JPEG and our own writer for BMP; every library is loaded on first use.
#include "platform/picture_files.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h needs the standard types declared before it.
#include <jpeglib.h>

#include "platform/atomic_file.h"
#include "platform/canvas.h"
#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

// Each macro names a routine of one lazily loaded library; the code below checks that library's
// availability before its first such use.
#define PIXBUF(name) WAGORA_LAZY(kPixbufLibrary, name)
#define CAIRO(name) WAGORA_LAZY(kPangoCairoLibrary, name)
#define JPEG(name) WAGORA_LAZY(kJpegLibrary, name)

// Pixels are 32-bit words with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
// 0x00FF8040 gives red 255, green 128, blue 64.
uint8_t Red(uint32_t pixel) {
  return (pixel >> 16) & 0xFF;
}
uint8_t Green(uint32_t pixel) {
  return (pixel >> 8) & 0xFF;
}
uint8_t Blue(uint32_t pixel) {
  return pixel & 0xFF;
}

// Takes the GError over: its message is copied before the error is freed, and a null error or
// message gives a fixed text.
std::string Describe(GError* error) {
  std::string text = error && error->message ? error->message : "unknown failure";
  if (error) PIXBUF(g_error_free)(error);
  return text;
}

// Answers 0 with the PNG appended to bytes, or EIO with why set; cairo reads the raster's own
// rows, 4 bytes a pixel, so the stride is width * 4.
int EncodePng(const Raster& picture, std::string& bytes, std::string& why) {
  if (!DrawingAvailable(&why)) return EIO;
  // RGB24 makes cairo write a PNG without an alpha channel; it ignores the high byte.
  cairo_surface_t* surface = CAIRO(cairo_image_surface_create_for_data)(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(picture.pixels.data())),
      CAIRO_FORMAT_RGB24, picture.width, picture.height, picture.width * 4);
  // The lambda captures nothing, so it converts to the plain function pointer cairo wants; the
  // closure is the bytes string, and each chunk cairo produces is appended to it.
  const cairo_status_t status = CAIRO(cairo_surface_write_to_png_stream)(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  // The surface is destroyed whether or not writing succeeded, before the status is examined.
  CAIRO(cairo_surface_destroy)(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    why = CAIRO(cairo_status_to_string)(status);
    return EIO;
  }
  return 0;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the encoder's start, which cleans up and reports the message.
struct JpegFailure {
  // libjpeg hands error_exit a pointer to this manager through common->err, and the cast back to
  // JpegFailure relies on it being the first member.
  jpeg_error_mgr manager;
  jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

int EncodeJpeg(const Raster& picture, int quality, bool progressive, std::string& bytes,
               std::string& why) {
  if (!kJpegLibrary.Loaded()) {
    why = kJpegLibrary.Failure();
    return EIO;
  }
  jpeg_compress_struct info{};
  JpegFailure failure{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<unsigned char> row(static_cast<size_t>(picture.width) * 3);
  info.err = JPEG(jpeg_std_error)(&failure.manager);
  failure.manager.error_exit = [](j_common_ptr common) {
    auto* self = reinterpret_cast<JpegFailure*>(common->err);
    // The message is formatted before the jump, because the path that follows destroys the
    // compressor.
    self->manager.format_message(common, self->message);
    longjmp(self->back, 1);
  };
  // setjmp answers 0 on the way in; a nonzero answer means error_exit jumped back, so the
  // compressor and any buffer libjpeg allocated are released and the message becomes why.
  if (setjmp(failure.back)) {
    JPEG(jpeg_destroy_compress)(&info);
    std::free(buffer);
    why = failure.message;
    return EIO;
  }
  JPEG(jpeg_CreateCompress)(&info, JPEG_LIB_VERSION, sizeof(info));
  // libjpeg allocates and grows buffer itself and sets size to the bytes written; it is freed with
  // std::free.
  JPEG(jpeg_mem_dest)(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  JPEG(jpeg_set_defaults)(&info);
  JPEG(jpeg_set_quality)(&info, quality, TRUE);
  if (progressive) JPEG(jpeg_simple_progression)(&info);
  JPEG(jpeg_start_compress)(&info, TRUE);
  // Each scanline becomes three bytes a pixel in the reused row, the high byte dropped; every
  // jpeg_write_scanlines call advances next_scanline by one.
  while (info.next_scanline < info.image_height) {
    const uint32_t* source = picture.Row(static_cast<int>(info.next_scanline));
    for (int x = 0; x < picture.width; ++x) {
      row[x * 3] = Red(source[x]);
      row[x * 3 + 1] = Green(source[x]);
      row[x * 3 + 2] = Blue(source[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    JPEG(jpeg_write_scanlines)(&info, rows, 1);
  }
  JPEG(jpeg_finish_compress)(&info);
  JPEG(jpeg_destroy_compress)(&info);
  bytes.assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return 0;
}

// Writes the low count bytes of value, least significant first: PutLittle(bytes, 54, 4) appends 36
// 00 00 00.
void PutLittle(std::string& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bitmap, rows bottom first, each padded to four bytes: the form every program reads.
void EncodeBmp(const Raster& picture, std::string& bytes) {
  // Rows are rounded up to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 is
  // 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  // 54 bytes of headers, the 14-byte file header and the 40-byte information header, come before
  // the pixels.
  bytes.reserve(54 + imageBytes);
  bytes += "BM";
  PutLittle(bytes, 54 + imageBytes, 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, 54, 4);
  PutLittle(bytes, 40, 4);  // the size of the information header
  PutLittle(bytes, static_cast<uint32_t>(picture.width), 4);
  PutLittle(bytes, static_cast<uint32_t>(picture.height), 4);
  PutLittle(bytes, 1, 2);   // planes
  PutLittle(bytes, 24, 2);  // bits a pixel
  PutLittle(bytes, 0, 4);   // no compression
  PutLittle(bytes, imageBytes, 4);
  PutLittle(bytes, 3780, 4);  // 96 pixels an inch, as pixels a metre
  PutLittle(bytes, 3780, 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, 0, 4);
  // The padding at each row's end stays zero, since only its first width * 3 bytes are
  // overwritten.
  std::string row(rowBytes, '\0');
  for (int y = picture.height - 1; y >= 0; --y) {
    const uint32_t* source = picture.Row(y);
    for (int x = 0; x < picture.width; ++x) {
      row[x * 3] = static_cast<char>(Blue(source[x]));
      row[x * 3 + 1] = static_cast<char>(Green(source[x]));
      row[x * 3 + 2] = static_cast<char>(Red(source[x]));
    }
    bytes += row;
  }
}

}  // namespace

PictureLoadResult LoadPictureFile(const std::string& path, Raster& picture, std::string& why) {
  struct stat status {};
  // A folder, or a path stat cannot reach, is reported as not found; an errno of 0 falls back to
  // ENOENT's message.
  if (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
    why = std::strerror(errno == 0 ? ENOENT : errno);
    return PictureLoadResult::kNotFound;
  }
  if (!kPixbufLibrary.Loaded()) {
    why = kPixbufLibrary.Failure();
    return PictureLoadResult::kNoLibrary;
  }
  // The size is read from the header first, so that a file announcing a huge picture is refused
  // before any memory is taken for it.
  int width = 0, height = 0;
  if (!PIXBUF(gdk_pixbuf_get_file_info)(path.c_str(), &width, &height)) {
    why = "not a picture file of a known format";
    return PictureLoadResult::kNotPicture;
  }
  if (!RasterSizeAllowed(width, height) || width == 0 || height == 0) {
    why = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return PictureLoadResult::kTooLarge;
  }
  GError* error = nullptr;
  GdkPixbuf* pixbuf = PIXBUF(gdk_pixbuf_new_from_file)(path.c_str(), &error);
  if (!pixbuf) {
    why = Describe(error);
    return PictureLoadResult::kNotPicture;
  }
  // The size is taken again from the decoded pixbuf and checked again, as the copy below relies on
  // the decoded size.
  width = PIXBUF(gdk_pixbuf_get_width)(pixbuf);
  height = PIXBUF(gdk_pixbuf_get_height)(pixbuf);
  const int channels = PIXBUF(gdk_pixbuf_get_n_channels)(pixbuf);
  const bool alpha = PIXBUF(gdk_pixbuf_get_has_alpha)(pixbuf);
  const int stride = PIXBUF(gdk_pixbuf_get_rowstride)(pixbuf);
  const guchar* pixels = PIXBUF(gdk_pixbuf_read_pixels)(pixbuf);
  // Three channels are needed for red, green and blue, and a fourth when alpha is read at index 3.
  if (!RasterSizeAllowed(width, height) || channels < 3 || (alpha && channels < 4)) {
    PIXBUF(g_object_unref)(pixbuf);
    why = "unsupported pixel layout";
    return PictureLoadResult::kNotPicture;
  }
  // The pixels are built in a separate raster and moved in only at the end, so picture stays as it
  // was on every failure.
  Raster loaded;
  loaded.width = width;
  loaded.height = height;
  loaded.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const guchar* source = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x, source += channels) {
      uint32_t a = alpha ? source[3] : 255;
      // Premultiplied, as cairo keeps colours.
      const uint32_t r = source[0] * a / 255, g = source[1] * a / 255, b = source[2] * a / 255;
      // Packed alpha, red, green, blue from the high byte down, the layout Red, Green and Blue
      // read.
      loaded.At(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  PIXBUF(g_object_unref)(pixbuf);
  picture = std::move(loaded);
  return PictureLoadResult::kOk;
}

int SavePictureFile(const Raster& picture, const std::string& path, PictureFormat format,
                    int quality, bool progressive, std::string& why) {
  if (picture.width <= 0 || picture.height <= 0) {
    why = "empty picture";
    return EINVAL;
  }
  std::string bytes;
  int error = 0;
  switch (format) {
    case PictureFormat::kPng:
      error = EncodePng(picture, bytes, why);
      break;
    case PictureFormat::kJpeg:
      // Quality is clamped to 1 to 100: 0 becomes 1, 150 becomes 100.
      error = EncodeJpeg(picture, std::clamp(quality, 1, 100), progressive, bytes, why);
      break;
    case PictureFormat::kBmp:
      // BMP needs no library and cannot fail here, so error stays 0.
      EncodeBmp(picture, bytes);
      break;
  }
  if (error != 0) return error;
  // An errno of 0 after a failed write is reported as EIO, so a failure never answers 0.
  if (!WriteFileAtomically(path, bytes, 0644, false)) {
    const int failure = errno == 0 ? EIO : errno;
    why = std::strerror(failure);
    return failure;
  }
  return 0;
}

}  // namespace wagora::platform
