// The resource formats as stored in an executable, read field by field: dialog templates
// (standard and extended), the version block's tree, string blocks, little-endian fields.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The bytes of resource (type, id) in that language of the module; empty when there is none.
Bytes ResourceBytes(HMODULE module, LPCSTR type, int id, WORD language);

std::uint32_t Le32(const Bytes& b, std::size_t at);
std::uint16_t Le16(const Bytes& b, std::size_t at);

// Little-endian reads that fail the reader instead of running off the end.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : m_bytes(bytes) {}
    std::size_t Pos() const { return m_pos; }
    void Seek(std::size_t pos) { m_pos = pos; }
    bool Ok() const { return m_ok; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)); }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Take(2)); }
    std::uint32_t DWord() { return static_cast<std::uint32_t>(Take(4)); }
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    void Align4() { m_pos = (m_pos + 3) & ~static_cast<std::size_t>(3); }
    // A string of 16-bit characters up to its terminator.
    std::wstring String();

private:
    std::uint32_t Take(int n);

    const Bytes& m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// A dialog template field that is either empty, an ordinal (0xFFFF, n) or a string.
struct NameOrId {
    bool ordinal = false;
    std::uint16_t id = 0;
    std::wstring text;

    static NameOrId Ord(std::uint16_t n) { return {true, n, L""}; }
    static NameOrId Str(const std::wstring& s) { return {false, 0, s}; }
    bool operator==(const NameOrId& o) const {
        return ordinal == o.ordinal && id == o.id && text == o.text;
    }
};

// ASCII stays, anything else becomes '?': for messages.
std::string Narrow(const std::wstring& s);
void PrintTo(const NameOrId& n, std::ostream* os);

struct DialogItem {
    std::uint32_t helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    NameOrId cls, text;
    std::uint16_t extraCount = 0;
};

struct DialogTemplate {
    bool extended = false;
    std::uint32_t helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    NameOrId menu, cls;
    std::wstring caption;
    std::uint16_t pointSize = 0, weight = 0;
    std::uint8_t italic = 0, charset = 0;
    std::wstring face;
    std::vector<DialogItem> items;
    bool complete = false;  // every byte read, none missing, nothing left over
};

DialogTemplate ParseDialog(const Bytes& bytes);

// The version block: a tree of (length, value length, type, key, value, children) nodes.
struct VersionNode {
    std::wstring key;
    std::uint16_t type = 0;
    Bytes value;        // binary value
    std::wstring text;  // text value, without its terminator
    std::vector<VersionNode> children;
};

// Reads the node at `at` and its children; `end` is where the node ends. False when a length
// runs past the bytes.
bool ParseVersionNode(const Bytes& bytes, std::size_t at, VersionNode& node, std::size_t& end);
const VersionNode* Child(const VersionNode& node, const std::wstring& key);
