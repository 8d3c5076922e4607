#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimmel {

// Writes an 8-bit RGB PNG of `width` by `height` pixels, given row-major as
// 0xRRGGBB, to `path`, replacing any file there. False when the file cannot
// be written or `pixels` does not hold width * height values, and then
// `whyNot`, where given, says why; a file left half written is removed.
bool writePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& pixels, std::string* whyNot = nullptr);

// The same with each pixel's opacity: 0xAARRGGBB, 8-bit RGBA.
bool writeRgbaPngFile(const std::string& path, int width, int height,
                      const std::vector<std::uint32_t>& pixels, std::string* whyNot = nullptr);

}  // namespace brimmel
