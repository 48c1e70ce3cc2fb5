#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"

namespace lumtar {

class ConfigImage;

// Configuration files ("kvx"): the blocks of the image in a fixed order after the magic
// "KORVO", with a few program-side settings. The format grew by appending sections; a version
// byte says which sections a file holds. Files are always written as version 10.
namespace kvx {

inline constexpr int kCurrentVersion = 10;
inline constexpr std::size_t kCurrentSize = 7690;
// A file that ends after the basic sections is an old-format file without version.
inline constexpr std::size_t kOldFormatSize = 995;

// Shown for a model-5 file older than version 9, in an error box, as it stands.
inline constexpr std::string_view kOldModel5FileText = "Proszę użyć wersji 3.6 LumtarGSM do odczytu tego pliku";

// The program release a file version comes from ("2.0" .. "3.71"); empty when unknown.
std::string_view version_name(int version);
// Bytes a file of the version holds (995 for an old-format file, 7690 for version 10).
std::size_t file_size(int version);

// Outcome of a load or a save. `message` is a catalogue key, or -1 when `detail` is the whole
// text (keys in base/MessageKeys.h). Success of a load: ids::kFileReadSucceeded, followed on
// screen by version_name(version), ids::kFileNameFollows and the file name. Success of a save:
// ids::kFileSaved followed by the file name.
// Failures carry a key and, in `detail`, what went wrong (shown after the key's text).
struct Result {
    bool ok = false;
    int message = -1;
    std::string detail;  // UTF-8
    bool error_box = false;  // show in an error box rather than the status line
    int version = -1;        // version of the file read
};

// The result as the user reads it: the catalogue text, then the detail. A success text runs
// straight on into its detail (a file name, a version); a failure's reason stands apart.
Message describe(const Result& result);

// The bytes of a version-10 file of the image.
std::vector<std::uint8_t> encode(const ConfigImage& image);

// Reads a file's bytes into the image. The whole file is checked first: a refused file (not a
// configuration file, shorter than its version promises, a version above 10, an unknown model,
// a model-5 file older than version 9) leaves the image exactly as it was. Sections a file does
// not hold keep their content; the model code, the modem line number and the power-supply kind
// are taken from the file or reset (0, empty, none).
Result decode(std::span<const std::uint8_t> bytes, ConfigImage& image);

Result load(const std::filesystem::path& path, ConfigImage& image);
// Atomic: a failed save leaves an existing file whole.
Result save(const std::filesystem::path& path, const ConfigImage& image);

}  // namespace kvx

}  // namespace lumtar
