// Fonts made for a test: a TrueType font's bytes under a family name of any letters, and such
// bytes added to this process (AddFontMemResourceEx) for the life of an object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The font file's bytes with its family, full and typographic family names replaced by family
// (the Windows names; those of other platforms left out): the same letters under another name.
// Empty when the bytes are no TrueType font with a name table this can read.
std::vector<std::uint8_t> RenamedFont(const std::vector<std::uint8_t>& font,
                                      const std::wstring& family);

// The bytes of a file; empty when it cannot be read.
std::vector<std::uint8_t> FileBytes(const char* pszPath);

// A font added to this process alone from bytes, removed again by the destructor.
class CMemoryFont {
public:
    explicit CMemoryFont(const std::vector<std::uint8_t>& font);
    ~CMemoryFont();
    CMemoryFont(const CMemoryFont&) = delete;
    CMemoryFont& operator=(const CMemoryFont&) = delete;

    // Whether the system took the font (one face or more).
    bool Added() const { return m_hFont != nullptr && m_nFonts > 0; }

private:
    HANDLE m_hFont = nullptr;
    DWORD m_nFonts = 0;
};
