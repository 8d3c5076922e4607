/*
 * Maps a path's extension to a format, and a format to the writer whose constructor then opens the
 * file.
 */
#include "host/export/export_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/export/cast_writer.h"
#include "host/export/gif_writer.h"
#include "host/export/wav_writer.h"

namespace brimmel {

std::optional<ExportFormat> exportFormatOf(std::string_view path) {
  constexpr std::array<std::pair<std::string_view, ExportFormat>, 3> kExtensions{{
      {".cast", ExportFormat::cast},
      {".gif", ExportFormat::gif},
      {".wav", ExportFormat::wav},
  }};
  const std::size_t dot = path.rfind('.');
  // The last slash bounds the name: in "a.b/film" the dot at 1 lies before the slash at 3, so
  // there is no extension; in "out/.gif" the dot at 4 directly follows the slash, which is refused
  // too.
  const std::size_t slash = path.rfind('/');
  // A name that is all extension (".gif") names no file of that kind.
  if (dot == std::string_view::npos || dot == 0 ||
      (slash != std::string_view::npos && dot <= slash + 1)) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot));
  // tolower is undefined for a negative char, hence the unsigned parameter.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [name, format] : kExtensions) {
    if (extension == name) return format;
  }
  return std::nullopt;
}

std::unique_ptr<ExportWriter> openExport(ExportFormat format, const std::string& path, int scale) {
  switch (format) {
    case ExportFormat::cast:
      return std::make_unique<CastWriter>(path);
    case ExportFormat::gif:
      return std::make_unique<GifWriter>(path, scale);
    case ExportFormat::wav:
      return std::make_unique<WavWriter>(path);
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return nullptr;
}

}  // namespace brimmel
