/*
 * Turns packed 32-bit pixels into a byte array and has libpng write it as a PNG file. Both public
 * functions share one routine and differ in whether the top byte is written as opacity or dropped.
 */
#include "host/window/png_file.h"

#include <png.h>

#include <cstdio>

namespace brimmel {
namespace {

bool writeFile(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels, bool withAlpha, std::string* whyNot) {
  // The sides are widened before multiplying, so a large picture cannot overflow int; the sign
  // test comes first because a negative side would turn into a huge size.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    if (whyNot != nullptr) *whyNot = "the picture has no size";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels.size() * (withAlpha ? 4 : 3));
  for (const std::uint32_t pixel : pixels) {
    // Shifting gives libpng's byte order whatever the machine's own: 0x80FF4020 becomes FF 40 20,
    // then 80 with alpha.
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<std::uint8_t>(pixel));
    if (withAlpha) bytes.push_back(static_cast<std::uint8_t>(pixel >> 24));
  }

  // libpng's simplified interface reports errors through its result, with no
  // longjmp across this frame.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The zero row stride tells libpng that rows follow each other without padding, as they were
  // packed above.
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  // libpng's message: the system's reason where the file would not open.
  if (!written && whyNot != nullptr) *whyNot = image.message;
  png_image_free(&image);
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace

bool writePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& pixels, std::string* whyNot) {
  return writeFile(path, width, height, pixels, false, whyNot);
}

bool writeRgbaPngFile(const std::string& path, int width, int height,
                      const std::vector<std::uint32_t>& pixels, std::string* whyNot) {
  return writeFile(path, width, height, pixels, true, whyNot);
}

}  // namespace brimmel
