// The settings file: arbitrary file bytes are loaded, saved and loaded again. Both loads must
// give what the piece-by-piece reading rule gives for those bytes, the save must write exactly the
// documented layout, and values that hold no marker text survive the round trip.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "tesslin/settings_file.h"

namespace {

constexpr std::array<const char*, 5> kMarkers = {"~~pm;edit-A", "~~pm;edit-B", "~~pm;edit-PrgNumAdrs",
                                                 "~~pm;edit-RetCode", "~~pm;edit-EndCode"};

using Values = std::array<std::string, 5>;

Values ValuesOf(const tesslin::SplitSettings& s) {
    return {s.textBefore, s.textAfter, s.programAddress, s.returnCode, s.endCode};
}

// The reading rule on the text that text mode delivers: pieces of at most 511 bytes that end
// after their LF.
Values ModelLoad(const std::string& text) {
    Values values;
    int section = -1;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t lineEnd = lf == std::string::npos ? text.size() : lf + 1;
        const std::size_t end = std::min(lineEnd, start + 511);
        const std::string_view piece(text.data() + start, end - start);
        start = end;
        int marked = -1;
        for (int i = 0; i < 5 && marked < 0; ++i) {
            if (piece.find(kMarkers[i]) != std::string_view::npos) marked = i;
        }
        if (marked >= 0) {
            section = marked;
            continue;
        }
        if (piece.empty() || piece[0] == '\n' || section < 0) continue;
        values[section] += section < 2 ? piece : piece.substr(0, piece.find('\n'));
    }
    return values;
}

std::string SavedText(const Values& values) {
    std::string text;
    for (int i = 0; i < 5; ++i) {
        text += "\n";
        text += kMarkers[i];
        text += "\n";
        text += values[i];
    }
    return text;
}

bool HoldsMarker(const Values& values) {
    for (const std::string& v : values) {
        if (v.find("~~pm;edit-") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = fuzz::FreshFolder("settings");
    const std::string path = folder + "/" + tesslin::kSettingsFileName;
    fuzz::Check(fuzz::WriteBytes(path, bytes), "cannot write the settings file");

    tesslin::SplitSettings first;
    first.inputPath = "kept";
    fuzz::Check(tesslin::LoadSettings(first, path), "an existing file did not load");
    fuzz::Check(first.inputPath == "kept", "loading touched the input path");
    const Values loaded = ValuesOf(first);
    fuzz::Check(loaded == ModelLoad(fuzz::TextModeRead(bytes)), "the first load differs from the reading rule");

    fuzz::Check(tesslin::SaveSettings(first, path), "the save failed");
    std::string saved;
    fuzz::Check(fuzz::ReadBytes(path, saved), "the saved file is gone");
    fuzz::Check(saved == fuzz::EncodeLineEnds(SavedText(loaded)), "the saved bytes differ from the layout");

    tesslin::SplitSettings second;
    fuzz::Check(tesslin::LoadSettings(second, path), "the saved file did not load");
    const Values reloaded = ValuesOf(second);
    fuzz::Check(reloaded == ModelLoad(fuzz::TextModeRead(saved)), "the second load differs from the reading rule");

    // Without marker texts the values come back as they were; the multi-line ones gain the line
    // end the marker after them puts there (unless their last line fills whole pieces, whose
    // line end then comes as an empty piece of its own and is skipped).
    if (!HoldsMarker(loaded)) {
        for (int i = 2; i < 5; ++i) {
            fuzz::Check(reloaded[i] == loaded[i], "a one-line value changed", kMarkers[i]);
        }
        for (int i = 0; i < 2; ++i) {
            const std::string& v = loaded[i];
            if (v.empty() || v.back() == '\n') {
                fuzz::Check(reloaded[i] == v, "a text value changed", kMarkers[i]);
            } else {
                const std::size_t lastLine = v.rfind('\n') == std::string::npos ? 0 : v.rfind('\n') + 1;
                const bool fillsPieces = (v.size() - lastLine) % 511 == 0;
                fuzz::Check(reloaded[i] == (fillsPieces ? v : v + "\n"), "a text value changed", kMarkers[i]);
            }
        }
    }
    return 0;
}
