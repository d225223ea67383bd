/*
 * Keeps one registry root in memory and converts it from and to the text of a .reg file. Parse
 * joins continued lines, then turns sections into keys and value lines into typed bytes; Serialize
 * writes the same forms back in sorted order. Between the two, lookups go through upper-case
 * indexes into keys_ and into each key's values, so names match whatever their case. keyLevels_
 * counts the listed keys at or below every level, which makes a parent known even when only its
 * child has a section. Any change to keys_ or values must keep these indexes and counts in step.
 */
#include "posix/registry_hive.h"

#include <algorithm>
#include <cstdio>

#include "platform/mbstring.h"

namespace platform::posix {
namespace {

// Parse accepts either header as the first line that is not blank; Serialize always writes this
// one.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";

// The '\r' goes too, so lines ending in CR LF and in LF alone read the same.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Reads a quoted string at the start of `s` (which begins with '"'); on success `s` is left
// behind the closing quote. The text is in the active code page: a double-byte character is
// taken whole, so its second byte is never an escape or the closing quote.
bool ReadQuoted(std::string_view& s, std::string& out) {
    out.clear();
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
        } else if (s[i] == '\\' && i + 1 < s.size()) {
            // Whatever follows the backslash is taken literally, so \n gives the letter n and not
            // a line break.
            out += s[++i];
        } else if (s[i] == '"') {
            s.remove_prefix(i + 1);
            return true;
        } else {
            out += s[i];
        }
    }
    // No closing quote was found; `s` is left as it was.
    return false;
}

// Only a whole '"' or '\' is escaped, as regedit does; double-byte characters go out unchanged.
// A lead byte with nothing behind it is escaped too: bare, the reader would pair it with the
// closing quote.
void WriteQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(s[i]));
        if (lead && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
            continue;
        }
        if (lead || s[i] == '"' || s[i] == '\\') out += '\\';
        out += s[i];
    }
    out += '"';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "aa,bb,cc" (blanks allowed around the commas) to bytes.
bool ParseHexBytes(std::string_view s, std::string& out) {
    out.clear();
    s = TrimLeft(TrimRight(s));
    while (!s.empty()) {
        if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) return false;
        out += static_cast<char>(HexDigit(s[0]) * 16 + HexDigit(s[1]));
        s = TrimLeft(s.substr(2));
        if (s.empty()) break;
        if (s[0] != ',') return false;
        s = TrimLeft(s.substr(1));
        // A comma must be followed by another byte, so "01,02," is refused. Empty input is
        // accepted and gives empty data.
        if (s.empty()) return false;
    }
    return true;
}

// The data of a value line: "text", dword:xxxxxxxx, hex:.., hex(n):..
bool ParseData(std::string_view s, RegistryValue& value) {
    if (!s.empty() && s[0] == '"') {
        std::string text;
        if (!ReadQuoted(s, text) || !TrimRight(s).empty()) return false;
        value.type = kRegSz;
        // The terminating zero is part of the stored data; WriteData looks for it before it uses
        // the quoted form.
        value.data = text + '\0';
        return true;
    }
    if (s.substr(0, 6) == "dword:") {
        const std::string_view digits = TrimRight(s.substr(6));
        // Exactly eight digits, which also means that the number cannot overflow 32 bits.
        if (digits.size() != 8) return false;
        std::uint32_t number = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) return false;
            number = number * 16 + static_cast<std::uint32_t>(HexDigit(c));
        }
        value.type = kRegDword;
        value.data.clear();
        // Stored lowest byte first: dword:00000102 becomes the bytes 02 01 00 00.
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (s.substr(0, 4) == "hex:") {
        value.type = kRegBinary;
        return ParseHexBytes(s.substr(4), value.data);
    }
    if (s.substr(0, 4) == "hex(") {
        const std::size_t close = s.find("):");
        if (close == std::string_view::npos || close == 4) return false;
        std::uint32_t type = 0;
        for (char c : s.substr(4, close - 4)) {
            // Testing before the multiplication keeps the type within 32 bits: "ffffffff" passes,
            // while a ninth digit after it is refused.
            if (HexDigit(c) < 0 || type > 0xFFFFFFF) return false;
            type = type * 16 + static_cast<std::uint32_t>(HexDigit(c));
        }
        value.type = type;
        return ParseHexBytes(s.substr(close + 2), value.data);
    }
    return false;
}

// Writes all the bytes on one line, without continuations. Empty data leaves just the prefix,
// which ParseHexBytes reads back as empty.
void WriteHex(std::string& out, const RegistryValue& value) {
    char prefix[24];
    if (value.type == kRegBinary) std::snprintf(prefix, sizeof prefix, "hex:");
    else std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
    out += prefix;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(value.data[i]));
        out += byte;
    }
}

// The readable forms are used only where reading them gives the same bytes again. A string without
// its final zero, or with a line break or another zero inside, goes out as hex, and so does a
// dword that is not four bytes long.
void WriteData(std::string& out, const RegistryValue& value) {
    if (value.type == kRegSz && !value.data.empty() && value.data.back() == '\0') {
        const std::string_view text(value.data.data(), value.data.size() - 1);
        if (text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos) {
            WriteQuoted(out, text);
            return;
        }
    }
    if (value.type == kRegDword && value.data.size() == 4) {
        std::uint32_t number = 0;
        // Starts from the last byte, the highest one, so 02 01 00 00 gives 00000102 again.
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value.data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(number));
        out += text;
        return;
    }
    WriteHex(out, value);
}

// Joins continuation lines: a value line ending in '\' goes on in the next one (long hex data).
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string pending;
    bool continuing = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = TrimRight(text.substr(start, end - start));
        start = end + 1;
        if (continuing) line = TrimLeft(line);
        // A comment or a section line does not start a continuation, even if it ends in a
        // backslash. Once a value is being continued, the first character no longer matters.
        // `"a"=hex:01,\` followed by `  02` becomes `"a"=hex:01,02`.
        const bool continues = !line.empty() && line.back() == '\\' &&
                               (continuing || (line[0] != ';' && line[0] != '['));
        if (continues) {
            pending.append(line.substr(0, line.size() - 1));
            continuing = true;
            continue;
        }
        pending.append(line);
        lines.push_back(std::move(pending));
        pending.clear();
        continuing = false;
    }
    // Text that stops right after a continuation still yields what was joined so far, and the
    // parser then judges it.
    if (continuing) lines.push_back(std::move(pending));
    return lines;
}

// `A\B` gives "A" and "B"; an empty path, the root, gives no levels at all.
std::vector<std::string> SplitLevels(std::string_view path) {
    std::vector<std::string> levels;
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        std::size_t end = FindChar(path, '\\', start);
        if (end == npos) end = path.size();
        levels.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return levels;
}

}  // namespace


bool RegistryHive::Parse(std::string_view text) {
    // Everything is read into a separate hive that replaces this one only at the end, so a refused
    // text leaves the current content untouched.
    RegistryHive parsed(rootName_);
    const std::vector<std::string> lines = LogicalLines(text);
    bool headerSeen = false;
    RegistryKeyData* current = nullptr;
    for (const std::string& raw : lines) {
        const std::string_view line = TrimRight(raw);
        if (!headerSeen) {
            if (line.empty()) continue;
            if (line != kHeader && line != kOldHeader) return false;
            headerSeen = true;
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Sections that start with "[-", which ask for a key to be deleted, are refused along
            // with malformed ones.
            if (line.back() != ']' || line.size() < 3 || line[1] == '-') return false;
            const std::string_view name = line.substr(1, line.size() - 2);
            const std::size_t separator = FindChar(name, '\\');
            if (!SameTextIgnoringCase(name.substr(0, separator), rootName_)) return false;
            // With the root name ROOT, `[ROOT\Soft\App]` gives the path `Soft\App` and `[ROOT]`
            // the empty path.
            std::string path = separator == std::string_view::npos ? std::string() : std::string(name.substr(separator + 1));
            current = parsed.FindKey(path);
            // A section that appears twice goes on filling the same key, which keeps one entry per
            // path.
            if (current == nullptr) current = &parsed.AddKey(std::move(path));
            continue;
        }
        if (current == nullptr) return false;
        RegistryValue value;
        std::string_view rest = line;
        // '@' stands for the default value, whose name stays empty.
        if (rest[0] == '@') {
            rest.remove_prefix(1);
        } else if (rest[0] != '"' || !ReadQuoted(rest, value.name)) {
            return false;
        }
        rest = TrimLeft(rest);
        if (rest.empty() || rest[0] != '=') return false;
        if (!ParseData(TrimLeft(rest.substr(1)), value)) return false;
        // A name repeated within a key takes the data and also the spelling of its last line.
        PutValue(*current, std::move(value), false);
    }
    if (!headerSeen) return false;
    *this = std::move(parsed);
    return true;
}

std::string RegistryHive::Serialize() const {
    // Pointers are sorted instead of the keys, because keyIndex_ holds positions in keys_ and the
    // method is const.
    std::vector<const RegistryKeyData*> order;
    for (const RegistryKeyData& key : keys_) order.push_back(&key);
    // Parents before children, levels in name order, as an export lists them.
    std::stable_sort(order.begin(), order.end(), [](const RegistryKeyData* a, const RegistryKeyData* b) {
        const std::vector<std::string> x = SplitLevels(a->path);
        const std::vector<std::string> y = SplitLevels(b->path);
        // Comparing level by level keeps a subtree together: `A\C` comes before `A B`. As whole
        // strings they would swap, since a blank sorts below a backslash.
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            const std::string ux = ToUpper(x[i]);
            const std::string uy = ToUpper(y[i]);
            if (ux != uy) return ux < uy;
        }
        return x.size() < y.size();
    });
    std::string out;
    out.append(kHeader).append("\r\n\r\n");
    for (const RegistryKeyData* key : order) {
        // A root without values needs no section, as it exists anyway. Other keys are written even
        // when empty, or they would be lost on the next Parse.
        if (key->path.empty() && key->values.empty()) continue;
        out += '[';
        out += rootName_;
        if (!key->path.empty()) out.append("\\").append(key->path);
        out += "]\r\n";
        for (const RegistryValue& value : key->values) {
            if (value.name.empty()) out += '@';
            else WriteQuoted(out, value.name);
            out += '=';
            WriteData(out, value);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// True also for a level known only from a deeper key: after `[ROOT\A\B]` alone, A exists although
// FindKey finds no entry for it. The root always exists.
bool RegistryHive::KeyExists(std::string_view path) const {
    return path.empty() || keyLevels_.count(ToUpper(path)) != 0;
}

RegistryKeyData* RegistryHive::FindKey(std::string_view path) {
    const auto found = keyIndex_.find(ToUpper(path));
    return found == keyIndex_.end() ? nullptr : &keys_[found->second];
}

// The caller must have checked with FindKey that the path is not listed; a second call would count
// its levels twice and add a second entry.
RegistryKeyData& RegistryHive::AddKey(std::string path) {
    std::string upper = ToUpper(path);
    std::string level;
    for (const std::string& name : SplitLevels(upper)) {
        if (!level.empty()) level += '\\';
        level += name;
        // With `A\B` and `A\C` listed, A stands at 2 and each of the others at 1. DeleteEmptyKey
        // counts these down again.
        ++keyLevels_[level];
    }
    // The size before the append is the position the new key is about to get, so this must come
    // first.
    keyIndex_.emplace(std::move(upper), keys_.size());
    RegistryKeyData& key = keys_.emplace_back();
    key.path = std::move(path);
    return key;
}

void RegistryHive::PutValue(RegistryKeyData& key, RegistryValue value, bool keepName) {
    // emplace leaves an existing entry alone, so `found` gives either the new position or that of
    // the value to overwrite.
    const auto [found, added] = key.valueIndex.emplace(ToUpper(value.name), key.values.size());
    if (added) {
        key.values.push_back(std::move(value));
        return;
    }
    RegistryValue& existing = key.values[found->second];
    if (!keepName) existing.name = std::move(value.name);
    existing.type = value.type;
    existing.data = std::move(value.data);
}

bool RegistryHive::CreateKey(std::string_view path) {
    if (KeyExists(path)) return false;
    std::string level;
    for (const std::string& name : SplitLevels(path)) {
        if (!level.empty()) level += '\\';
        level += name;
        // FindKey rather than KeyExists, so that a parent so far only implied gets its own entry.
        // With just `A\B` listed, creating `A\C` lists both A and `A\C`.
        if (FindKey(level) == nullptr) AddKey(level);
    }
    return true;
}

// The result points into the hive and may no longer be valid after a change to it. Null means that
// the key is not listed or has no such value.
const RegistryValue* RegistryHive::FindValue(std::string_view path, std::string_view name) const {
    const auto key = keyIndex_.find(ToUpper(path));
    if (key == keyIndex_.end()) return nullptr;
    const RegistryKeyData& data = keys_[key->second];
    const auto value = data.valueIndex.find(ToUpper(name));
    return value == data.valueIndex.end() ? nullptr : &data.values[value->second];
}

void RegistryHive::SetValue(std::string_view path, RegistryValue value) {
    RegistryKeyData* key = FindKey(path);
    if (key == nullptr) {
        CreateKey(path);
        key = FindKey(path);
        // CreateKey refuses the root and a level that exists only through a deeper key, since
        // KeyExists is true for both. They still need an entry to hold the value.
        if (key == nullptr) key = &AddKey(std::string(path));
    }
    PutValue(*key, std::move(value), true);  // the name keeps the spelling it was created with
}

bool RegistryHive::DeleteValue(std::string_view path, std::string_view name) {
    RegistryKeyData* key = FindKey(path);
    if (key == nullptr) return false;
    const auto found = key->valueIndex.find(ToUpper(name));
    if (found == key->valueIndex.end()) return false;
    // The values keep their order (an export lists them so); those after it move up by one.
    const std::size_t position = found->second;
    key->values.erase(key->values.begin() + static_cast<std::ptrdiff_t>(position));
    key->valueIndex.erase(found);
    for (auto& entry : key->valueIndex) {
        if (entry.second > position) --entry.second;
    }
    return true;
}

bool RegistryHive::DeleteEmptyKey(std::string_view path) {
    const std::string upper = ToUpper(path);
    const auto found = keyIndex_.find(upper);
    // The root, a key that still has values and a level without an entry of its own all stay.
    if (upper.empty() || found == keyIndex_.end() || !keys_[found->second].values.empty()) return false;
    const auto levels = keyLevels_.find(upper);
    // The key itself accounts for one, so anything above that is a listed key further down.
    if (levels != keyLevels_.end() && levels->second > 1) return false;  // a key below it is listed
    std::string level;
    for (const std::string& name : SplitLevels(upper)) {
        if (!level.empty()) level += '\\';
        level += name;
        const auto counted = keyLevels_.find(level);
        // Undoes what AddKey counted, on every level of the path. If `A\B` was the only key under
        // an unlisted A, then A ceases to exist with it.
        if (counted != keyLevels_.end() && --counted->second == 0) keyLevels_.erase(counted);
    }
    // The last key takes its place: Serialize sorts the keys, so their order here is free.
    const std::size_t position = found->second;
    keyIndex_.erase(found);
    if (position + 1 != keys_.size()) {
        keys_[position] = std::move(keys_.back());
        // The moved key's index entry still names its old position at the end, so it must be
        // pointed here before that slot is dropped. Nothing moves when the deleted key was itself
        // the last.
        keyIndex_[ToUpper(keys_[position].path)] = position;
    }
    keys_.pop_back();
    return true;
}

}  // namespace platform::posix
