#include "tesslin/output_path.h"

#include <charconv>
#include <cstdio>

#include "platform/mbstring.h"
#include "platform/path.h"

namespace tesslin {
namespace {

std::size_t NameStart(std::string_view path) {
    const std::size_t separator = platform::LastSeparatorPosition(path);
    return separator == platform::npos ? 0 : separator + 1;
}

// Where OutputPath puts a name part into the file name `name`.
std::size_t InsertPosition(std::string_view name) {
    std::size_t dot = platform::FindChar(name, '.');
    if (dot == 0) dot = platform::FindChar(name, '.', 1);  // a leading dot belongs to the name
    return dot == platform::npos ? name.size() : dot;
}

// The whole of `text` as a number, as from_chars reads it (no blanks, no plus).
bool ReadNumber(std::string_view text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether a split or a merge writes a name part so; `part` is upper case.
bool IsOutputNamePart(std::string_view part) {
    if (part == platform::ToUpper(kRemainderNamePart)) return true;
    int number = 0;
    if (part.starts_with("_O") && ReadNumber(part.substr(2), number)) return ProgramNamePart(number) == part;
    const std::string merged = platform::ToUpper(MergedNamePart(1));
    if (!part.starts_with(merged)) return false;
    if (part == merged) return true;
    return ReadNumber(part.substr(merged.size()), number) && number >= 2 && number <= kMergedNameMax &&
           platform::ToUpper(MergedNamePart(number)) == part;
}

}  // namespace

std::string OutputPath(const std::string& inputPath, const std::string& namePart) {
    // Only the file name is looked at: a dot in a folder name would send the output elsewhere.
    const std::size_t nameStart = NameStart(inputPath);
    const std::size_t at = InsertPosition(std::string_view(inputPath).substr(nameStart));
    std::string path = inputPath;
    path.insert(nameStart + at, namePart);
    return path;
}

std::string ProgramNamePart(int programNumber) {
    char text[24];
    std::snprintf(text, sizeof text, "_O%04d", programNumber);
    return text;
}

std::string MergedNamePart(int n) { return n == 1 ? "_merged" : "_merged" + std::to_string(n); }

std::string InputPathOfOutput(const std::string& path) {
    const std::string upper = platform::ToUpper(path);
    const std::size_t nameStart = NameStart(upper);
    const std::string_view name = std::string_view(upper).substr(nameStart);
    const std::string_view stem = name.substr(0, InsertPosition(name));
    // Every name part begins with its only underscore; one at the start of the name leaves no
    // input name (the input of "_etc.NC" would be ".NC", whose remainder is ".NC_etc").
    const std::size_t at = platform::ReverseFindChar(stem, '_');
    if (at == platform::npos || at == 0 || !IsOutputNamePart(stem.substr(at))) return {};
    return std::string(path).erase(nameStart + at, stem.size() - at);
}

}  // namespace tesslin
