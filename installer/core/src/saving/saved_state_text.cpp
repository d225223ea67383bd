#include "saved_state_text.h"

#include <charconv>
#include <cstdint>

#include "moravel/registry_entries.h"
#include "relative_path.h"

namespace moravel {

namespace {

constexpr std::string_view kStateFormat = "moravel saved state 2";
constexpr std::string_view kNoteFormat = "moravel pending run 2";
constexpr std::string_view kUndoPointsFormat = "moravel undo points 2";
constexpr char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Hex(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

bool FromHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A token as RandomToken writes it: 32 lower-case hex digits.
bool IsToken(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text) {
        if (HexDigit(c) < 0) return false;
    }
    return true;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A key path below a root as the planner takes it from a command file: no control bytes, no
// leading separator, no empty level inside it.
bool IsSaneKeyPath(std::string_view key) {
    if (!key.empty() && key.front() == '\\') return false;
    if (key.find("\\\\") != std::string_view::npos) return false;
    for (const char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool IsKnownRoot(const std::string& root) {
    platform::RootKey key;
    return SelectRootKey(root, key);
}

// One record: its keyword and its fields, unescaped.
struct Record {
    std::string word;
    std::vector<std::string> fields;
};

// Splits `text` into its first line and its records; false (with `why`) for a first line other
// than `format`, a text that does not end with a line end, or a field with a bad escape.
bool SplitRecords(std::string_view text, std::string_view format, std::vector<Record>& records, std::string& why) {
    const std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != format) {
        why = "not in this program's format (an older one, or written by something else)";
        return false;
    }
    if (text.back() != '\n') {
        why = "cut short";
        return false;
    }
    for (std::size_t from = firstEnd + 1; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        Record record;
        std::size_t start = 0;
        for (bool first = true;; first = false) {
            const std::size_t space = line.find(' ', start);
            const std::string_view piece = line.substr(start, space - start);
            if (first) {
                record.word = std::string(piece);
            } else {
                std::string field;
                if (!UnescapeField(piece, field)) {
                    why = "a badly escaped field in a '" + record.word + "' line";
                    return false;
                }
                record.fields.push_back(std::move(field));
            }
            if (space == std::string_view::npos) break;
            start = space + 1;
        }
        records.push_back(std::move(record));
    }
    return true;
}

std::string Line(std::string_view word, std::initializer_list<std::string_view> fields) {
    std::string line(word);
    for (const std::string_view field : fields) line.append(" ").append(EscapeField(field));
    return line + "\n";
}

std::string OldValueField(const std::optional<platform::RegistryValue>& value) {
    return value ? std::to_string(value->type) + ":" + Hex(value->data) : std::string("-");
}

bool ParseOldValue(const std::string& field, std::optional<platform::RegistryValue>& value) {
    if (field == "-") {
        value.reset();
        return true;
    }
    const std::size_t colon = field.find(':');
    platform::RegistryValue parsed;
    if (colon == std::string::npos || !ParseNumber(std::string_view(field).substr(0, colon), parsed.type) ||
        !FromHex(std::string_view(field).substr(colon + 1), parsed.data)) {
        return false;
    }
    value = std::move(parsed);
    return true;
}

std::string RegistryLine(std::string_view word, const SavedRegistryValue& value) {
    return Line(word, {value.root, value.key, value.name, OldValueField(value.oldValue)});
}

bool ParseRegistryValue(const Record& record, SavedRegistryValue& value) {
    if (record.fields.size() != 4) return false;
    value = {record.fields[0], record.fields[1], record.fields[2], std::nullopt};
    return IsKnownRoot(value.root) && IsSaneKeyPath(value.key) && ParseOldValue(record.fields[3], value.oldValue);
}

}  // namespace

std::string EscapeField(std::string_view bytes) {
    if (bytes.empty()) return "\\e";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (byte > 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    return text;
}

bool UnescapeField(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text == "\\e") return true;
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte <= 0x20 || byte >= 0x7f) return false;
        if (text[i] != '\\') {
            bytes += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            const auto escaped = static_cast<unsigned char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            if (escaped > 0x20 && escaped < 0x7f && escaped != '\\') return false;  // one spelling per byte
            bytes += static_cast<char>(escaped);
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::string FormatStateText(const SavedGeneration& generation) {
    std::string text = std::string(kStateFormat) + "\n";
    text += Line("token", {generation.token});
    text += Line("previous", {generation.previousToken.empty() ? std::string_view("-") : generation.previousToken});
    text += Line("status", {generation.done ? "done" : "running"});
    text += Line("target", {generation.target});
    for (const std::string& name : generation.moved) text += Line("moved", {name});
    for (const std::string& name : generation.kept) text += Line("kept", {name});
    for (const std::string& name : generation.created) text += Line("created", {name});
    for (const std::string& name : generation.folders) text += Line("folder", {name});
    for (const auto& [name, time] : generation.folderTimes) text += Line("time", {std::to_string(time), name});
    for (const SavedRegistryValue& value : generation.registry) text += RegistryLine("registry", value);
    if (generation.remembered) text += RegistryLine("remembered", *generation.remembered);
    for (const SavedRegistryKey& key : generation.createdKeys) text += Line("newkey", {key.root, key.key});
    for (const WrittenStamp& stamp : generation.stamps) {
        text += stamp.present ? Line("stamp", {stamp.name, std::to_string(stamp.size), std::to_string(stamp.modified)})
                              : Line("stamp", {stamp.name, "-"});
    }
    for (const std::string& name : generation.linksNotKept) text += Line("linksnotkept", {name});
    return text;
}

bool ParseStateText(std::string_view text, SavedGeneration& generation, std::string& why) {
    std::vector<Record> records;
    if (!SplitRecords(text, kStateFormat, records, why)) return false;
    generation = SavedGeneration{};
    bool haveToken = false, havePrevious = false, haveStatus = false, haveTarget = false;
    for (const Record& record : records) {
        const std::string& word = record.word;
        const std::vector<std::string>& fields = record.fields;
        const auto refuse = [&](const std::string& reason) {
            why = "a '" + word + "' line " + reason;
            return false;
        };
        // Every name of a file or folder is relative and stays inside the target.
        const auto name = [&](std::size_t count, std::size_t at, std::vector<std::string>* into) {
            if (fields.size() != count) return refuse("with the wrong number of fields");
            if (!IsContainedRelativePath(fields[at])) return refuse("names a place outside the target");
            if (into != nullptr) into->push_back(fields[at]);
            return true;
        };
        const auto once = [&](bool& seen) {
            if (seen || fields.size() != 1) return refuse("twice or with the wrong number of fields");
            seen = true;
            return true;
        };
        if (word == "token") {
            if (!once(haveToken)) return false;
            if (!IsToken(fields[0])) return refuse("holds no token");
            generation.token = fields[0];
        } else if (word == "previous") {
            if (!once(havePrevious)) return false;
            if (fields[0] != "-" && !IsToken(fields[0])) return refuse("holds no token");
            generation.previousToken = fields[0] == "-" ? std::string() : fields[0];
        } else if (word == "status") {
            if (!once(haveStatus)) return false;
            if (fields[0] != "done" && fields[0] != "running") return refuse("holds an unknown status");
            generation.done = fields[0] == "done";
        } else if (word == "target") {
            if (!once(haveTarget)) return false;
            generation.target = fields[0];
        } else if (word == "moved") {
            if (!name(1, 0, &generation.moved)) return false;
        } else if (word == "kept") {
            if (!name(1, 0, &generation.kept)) return false;
        } else if (word == "created") {
            if (!name(1, 0, &generation.created)) return false;
        } else if (word == "folder") {
            if (!name(1, 0, &generation.folders)) return false;
        } else if (word == "time") {
            std::int64_t time = 0;
            if (fields.size() != 2 || !ParseNumber(fields[0], time)) return refuse("with a bad time");
            // The empty name is the target folder itself.
            if (!fields[1].empty() && !name(2, 1, nullptr)) return false;
            generation.folderTimes.emplace_back(fields[1], time);
        } else if (word == "registry" || word == "remembered") {
            SavedRegistryValue value;
            if (!ParseRegistryValue(record, value)) return refuse("with a bad root, key or value");
            if (word == "registry") {
                generation.registry.push_back(std::move(value));
            } else {
                if (generation.remembered) return refuse("twice");
                generation.remembered = std::move(value);
            }
        } else if (word == "newkey") {
            if (fields.size() != 2 || !IsKnownRoot(fields[0]) || !IsSaneKeyPath(fields[1]) || fields[1].empty()) {
                return refuse("with a bad root or key");
            }
            generation.createdKeys.push_back({fields[0], fields[1]});
        } else if (word == "stamp") {
            WrittenStamp stamp;
            if (fields.size() == 2 && fields[1] == "-") {
                if (!name(2, 0, nullptr)) return false;
            } else if (fields.size() == 3 && ParseNumber(fields[1], stamp.size) && ParseNumber(fields[2], stamp.modified)) {
                if (!name(3, 0, nullptr)) return false;
                stamp.present = true;
            } else {
                return refuse("with a bad size or time");
            }
            stamp.name = fields[0];
            generation.stamps.push_back(std::move(stamp));
        } else if (word == "linksnotkept") {
            if (!name(1, 0, &generation.linksNotKept)) return false;
        } else {
            why = "an unknown line '" + word + "'";
            return false;
        }
    }
    if (!haveToken || !havePrevious || !haveStatus || !haveTarget) {
        why = "without its token, status or target";
        return false;
    }
    return true;
}

std::string FormatPendingNote(const PendingNote& note) {
    return std::string(kNoteFormat) + "\n" + Line("token", {note.token}) +
           Line("previous", {note.previousToken.empty() ? std::string_view("-") : note.previousToken}) +
           Line("target", {note.target});
}

bool ParsePendingNote(std::string_view text, PendingNote& note, std::string& why) {
    std::vector<Record> records;
    if (!SplitRecords(text, kNoteFormat, records, why)) return false;
    note = PendingNote{};
    if (records.size() != 3 || records[0].word != "token" || records[1].word != "previous" ||
        records[2].word != "target" || records[0].fields.size() != 1 || records[1].fields.size() != 1 ||
        records[2].fields.size() != 1 || !IsToken(records[0].fields[0]) ||
        (records[1].fields[0] != "-" && !IsToken(records[1].fields[0])) || records[2].fields[0].empty()) {
        why = "not a token, the previous token and a target";
        return false;
    }
    note.token = records[0].fields[0];
    note.previousToken = records[1].fields[0] == "-" ? std::string() : records[1].fields[0];
    note.target = records[2].fields[0];
    return true;
}

std::string FormatUndoPoints(const std::vector<UndoPoint>& points) {
    std::string text = std::string(kUndoPointsFormat) + "\n";
    for (const UndoPoint& point : points) text += Line("point", {point.token, point.target});
    return text;
}

bool ParseUndoPoints(std::string_view text, std::vector<UndoPoint>& points, std::string& why) {
    std::vector<Record> records;
    if (!SplitRecords(text, kUndoPointsFormat, records, why)) return false;
    points.clear();
    for (const Record& record : records) {
        if (record.word != "point" || record.fields.size() != 2 || !IsToken(record.fields[0]) || record.fields[1].empty()) {
            why = "a line that is not a point";
            return false;
        }
        points.push_back({record.fields[0], record.fields[1]});
    }
    return true;
}

}  // namespace moravel
