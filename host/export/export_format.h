#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/export/export_writer.h"

namespace brimmel {

enum class ExportFormat { cast, gif, wav };

// The format an output file's name asks for by its extension (.cast, .gif,
// .wav, in any case), or none. Only the name counts: the file, if there is
// one, is never looked at.
std::optional<ExportFormat> exportFormatOf(std::string_view path);

// The writer of `format` into `path`, the GIF's pixels `scale` by `scale`;
// throws ExportError when the file cannot be opened.
std::unique_ptr<ExportWriter> openExport(ExportFormat format, const std::string& path, int scale);

}  // namespace brimmel
