/*
 * Decodes resource bytes into structures that can be compared field by field. The parsers pull
 * their fields in stored order through a Reader, whose failure flag is never set back, so one look
 * at Ok() covers all reads before it. Dialog templates are read in a single pass, version nodes
 * recursively.
 */
#include "support/ResourceFormats.h"

Bytes ResourceBytes(HMODULE module, LPCSTR type, int id, WORD language) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), language);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    if (!data)
        return {};
    return Bytes(data, data + SizeofResource(module, found));
}

std::wstring Reader::String() {
    std::wstring s;
    // A failed Word() returns 0, so a string cut short ends here as well, with Ok() false. The
    // terminator is consumed but not stored.
    while (m_ok) {
        wchar_t c = static_cast<wchar_t>(Word());
        if (!c)
            break;
        s += c;
    }
    return s;
}

std::uint32_t Reader::Take(int n) {
    // A read that doesn't fit consumes the rest, so that further reads fail too unless the caller
    // seeks back.
    if (m_pos + n > m_bytes.size()) {
        m_ok = false;
        m_pos = m_bytes.size();
        return 0;
    }
    std::uint32_t v = 0;
    // The lowest byte comes first: 34 12 gives 0x34 | 0x12 << 8 = 0x1234.
    for (int i = 0; i < n; ++i)
        v |= static_cast<std::uint32_t>(m_bytes[m_pos + i]) << (8 * i);
    m_pos += n;
    return v;
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void PrintTo(const NameOrId& n, std::ostream* os) {
    if (n.ordinal)
        *os << "ordinal " << n.id;
    else
        *os << '"' << Narrow(n.text) << '"';
}

namespace {

NameOrId ReadNameOrId(Reader& r) {
    std::uint16_t first = r.Word();
    if (first == 0xFFFF)
        return NameOrId::Ord(r.Word());
    // The word was already the first character, or the terminator of an empty field, so it is read
    // again as part of the string.
    r.Seek(r.Pos() - 2);
    return NameOrId::Str(r.String());
}

}  // namespace

DialogTemplate ParseDialog(const Bytes& bytes) {
    DialogTemplate d;
    Reader r(bytes);
    std::uint16_t count = 0;
    // An extended template opens with the words 1 and 0xFFFF. A standard one has its style there,
    // so reading starts over from 0.
    if (r.Word() == 1 && r.Word() == 0xFFFF) {
        d.extended = true;
        d.helpId = r.DWord();
        d.exStyle = r.DWord();
        d.style = r.DWord();
    } else {
        r.Seek(0);
        d.style = r.DWord();
        d.exStyle = r.DWord();
    }
    count = r.Word();
    d.x = r.Short();
    d.y = r.Short();
    d.cx = r.Short();
    d.cy = r.Short();
    d.menu = ReadNameOrId(r);
    d.cls = ReadNameOrId(r);
    d.caption = r.String();
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Word();
        if (d.extended) {
            d.weight = r.Word();
            d.italic = r.Byte();
            d.charset = r.Byte();
        }
        d.face = r.String();
    }
    for (int i = 0; i < count && r.Ok(); ++i) {
        // Items start on 4-byte boundaries: after a header ending at 61, the first is read from
        // 64.
        r.Align4();
        DialogItem item;
        if (d.extended) {
            item.helpId = r.DWord();
            item.exStyle = r.DWord();
            item.style = r.DWord();
        } else {
            item.style = r.DWord();
            item.exStyle = r.DWord();
        }
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        // The id takes four bytes in an extended item but two in a standard one.
        item.id = d.extended ? r.DWord() : r.Word();
        item.cls = ReadNameOrId(r);
        item.text = ReadNameOrId(r);
        item.extraCount = r.Word();
        r.Seek(r.Pos() + item.extraCount);
        d.items.push_back(item);
    }
    // Seek doesn't check its target, so the position is compared as well: it would differ if the
    // last item's extra data ran past the end.
    d.complete = r.Ok() && r.Pos() == bytes.size();
    return d;
}

bool ParseVersionNode(const Bytes& bytes, std::size_t at, VersionNode& node, std::size_t& end) {
    Reader r(bytes);
    r.Seek(at);
    std::uint16_t length = r.Word();
    std::uint16_t valueLength = r.Word();
    node.type = r.Word();
    node.key = r.String();
    r.Align4();
    end = at + length;
    // The length covers the whole node, including the three words of its header, hence at least 6.
    // This also makes each child move the loop below forward.
    if (!r.Ok() || length < 6 || end > bytes.size())
        return false;
    if (node.type == 1) {
        // A text value's length counts 16-bit characters, a binary one's bytes: a length of 5
        // spans 10 bytes here.
        std::size_t valueEnd = r.Pos() + 2 * valueLength;
        while (r.Pos() < valueEnd && r.Ok()) {
            wchar_t c = static_cast<wchar_t>(r.Word());
            if (c)
                node.text += c;
        }
    } else {
        for (int i = 0; i < valueLength; ++i)
            node.value.push_back(r.Byte());
    }
    r.Align4();
    while (r.Ok() && r.Pos() < end) {
        VersionNode child;
        std::size_t childEnd = 0;
        if (!ParseVersionNode(bytes, r.Pos(), child, childEnd))
            return false;
        node.children.push_back(child);
        r.Seek(childEnd);
        r.Align4();
    }
    return r.Ok();
}

const VersionNode* Child(const VersionNode& node, const std::wstring& key) {
    for (const VersionNode& c : node.children)
        if (c.key == key)
            return &c;
    return nullptr;
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
    // The top byte is widened to unsigned first, so that a value of 0x80 or more isn't shifted
    // into the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
