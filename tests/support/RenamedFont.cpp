/*
 * Gives a TrueType font a new family name in memory and registers font bytes with GDI for as long
 * as an object lives. The big-endian helpers at the top read and write the fields; RenamedFont
 * uses them to rebuild the name table, append it to a copy of the font and then repair the
 * directory and checksums, in that order. Failure travels as an empty vector, which CMemoryFont
 * leaves unregistered.
 */
#include "support/RenamedFont.h"

#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// TrueType is big-endian throughout.
std::uint32_t Be(const Bytes& b, size_t at, int n) {
    // No bounds check here: the caller must know that n bytes exist at that offset.
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    }
    return v;
}

void PutBe(Bytes& b, size_t at, std::uint32_t v, int n) {
    // Fills from the last byte backwards, so the lowest byte ends up last; bits beyond n bytes are
    // dropped.
    for (int i = n - 1; i >= 0; --i) {
        b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

void AppendBe(Bytes& b, std::uint32_t v, int n) {
    b.resize(b.size() + static_cast<size_t>(n));
    PutBe(b, b.size() - static_cast<size_t>(n), v, n);
}

void PadTo4(Bytes& b) {
    // A size of 13 grows to 16, while 16 stays 16.
    b.resize((b.size() + 3) & ~static_cast<size_t>(3), 0);
}

// The sum of a table's (or the file's) big-endian 32-bit words, the last one padded with zeros.
std::uint32_t CheckSum(const Bytes& b, size_t at, size_t length) {
    std::uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < length ? b[at + i + k] : 0);
        }
        // Unsigned overflow is intended: the sum is taken modulo 2^32.
        sum += word;
    }
    return sum;
}

constexpr std::uint32_t Tag(const char (&s)[5]) {
    return (static_cast<std::uint32_t>(s[0]) << 24) | (static_cast<std::uint32_t>(s[1]) << 16) |
           (static_cast<std::uint32_t>(s[2]) << 8) | static_cast<std::uint32_t>(s[3]);
}

}  // namespace

Bytes RenamedFont(const Bytes& font, const std::wstring& family) {
    if (font.size() < 12) {
        return {};
    }
    const size_t nTables = Be(font, 4, 2);
    if (font.size() < 12 + 16 * nTables) {
        return {};
    }
    // Zero can stand for "not found" because directory entries start at byte 12. If a tag occurs
    // twice, the last entry wins.
    size_t nameRecord = 0, headRecord = 0;
    for (size_t i = 0; i < nTables; ++i) {
        const size_t at = 12 + 16 * i;
        nameRecord = Be(font, at, 4) == Tag("name") ? at : nameRecord;
        headRecord = Be(font, at, 4) == Tag("head") ? at : headRecord;
    }
    if (nameRecord == 0 || headRecord == 0) {
        return {};
    }
    const size_t name = Be(font, nameRecord + 8, 4), nameLength = Be(font, nameRecord + 12, 4);
    // The length test comes before the format is read, since the table header takes 6 bytes.
    if (name + nameLength > font.size() || nameLength < 6 || Be(font, name, 2) != 0) {
        return {};  // format 0 only
    }
    const size_t nRecords = Be(font, name + 2, 2), strings = name + Be(font, name + 4, 2);
    if (6 + 12 * nRecords > nameLength) {
        return {};
    }

    // The Windows names, the family's replaced: family (1), unique (3), full (4), typographic
    // family (16), in UTF-16 as Windows names are.
    Bytes replaced;
    for (wchar_t ch : family) {
        AppendBe(replaced, static_cast<std::uint16_t>(ch), 2);
    }
    struct Record {
        std::uint32_t encoding, language, id;
        Bytes text;
    };
    std::vector<Record> records;
    for (size_t i = 0; i < nRecords; ++i) {
        const size_t at = name + 6 + 12 * i;
        // Platform 3 is Windows; other platforms' records would keep the old name.
        if (Be(font, at, 2) != 3) {
            continue;
        }
        const std::uint32_t id = Be(font, at + 6, 2);
        const size_t length = Be(font, at + 8, 2), offset = strings + Be(font, at + 10, 2);
        if (offset + length > font.size()) {
            return {};
        }
        const bool bFamily = id == 1 || id == 3 || id == 4 || id == 16;
        records.push_back(
            {Be(font, at + 2, 2), Be(font, at + 4, 2), id,
             bFamily ? replaced
                     : Bytes(font.begin() + static_cast<std::ptrdiff_t>(offset),
                             font.begin() + static_cast<std::ptrdiff_t>(offset + length))});
    }
    Bytes table;
    AppendBe(table, 0, 2);
    AppendBe(table, static_cast<std::uint32_t>(records.size()), 2);
    // Where the strings start, counted from the table's start: with 3 records, 6 + 12 * 3 = 42.
    AppendBe(table, static_cast<std::uint32_t>(6 + 12 * records.size()), 2);
    Bytes storage;
    for (const Record& r : records) {
        // The storage size is taken before this text is appended, so it is the text's own offset:
        // two 10-byte texts get 0 and 10.
        for (std::uint32_t v :
             {3u, r.encoding, r.language, r.id, static_cast<std::uint32_t>(r.text.size()),
              static_cast<std::uint32_t>(storage.size())}) {
            AppendBe(table, v, 2);
        }
        storage.insert(storage.end(), r.text.begin(), r.text.end());
    }
    table.insert(table.end(), storage.begin(), storage.end());

    // The new table after everything else, the directory pointing at it; the file's checksum
    // adjustment in the head table made anew.
    Bytes out = font;
    // Tables must start on a four-byte boundary. The old name table stays in the copy, with no
    // directory entry pointing at it.
    PadTo4(out);
    const size_t at = out.size();
    out.insert(out.end(), table.begin(), table.end());
    PadTo4(out);
    // The length is the unpadded one, matching the directory entry; CheckSum supplies the zeros
    // for the last word.
    PutBe(out, nameRecord + 4, CheckSum(out, at, table.size()), 4);
    PutBe(out, nameRecord + 8, static_cast<std::uint32_t>(at), 4);
    PutBe(out, nameRecord + 12, static_cast<std::uint32_t>(table.size()), 4);
    const size_t head = Be(out, headRecord + 8, 4);
    if (head + 12 > out.size()) {
        return {};
    }
    // The adjustment must be zero while the file is summed, and the directory must already be
    // final because the sum covers it.
    PutBe(out, head + 8, 0, 4);
    PutBe(out, head + 8, 0xB1B0AFBAu - CheckSum(out, 0, out.size()), 4);
    return out;
}

Bytes FileBytes(const char* pszPath) {
    std::ifstream file(pszPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CMemoryFont::CMemoryFont(const Bytes& font) {
    // With no bytes the handle stays null, so Added() is false and the destructor has nothing to
    // remove.
    if (!font.empty()) {
        m_hFont = ::AddFontMemResourceEx(const_cast<std::uint8_t*>(font.data()),
                                         static_cast<DWORD>(font.size()), nullptr, &m_nFonts);
    }
}

CMemoryFont::~CMemoryFont() {
    if (m_hFont != nullptr) {
        ::RemoveFontMemResourceEx(m_hFont);
    }
}
