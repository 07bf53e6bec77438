// CString: the framework's text, in UTF-16 whatever the program's UNICODE, as in the Unicode
// builds Visual Studio projects default to: every letter a window or a resource holds passes
// through it unchanged. A program of either character set gives it wide text (L"...").
#pragma once

#include <velmora/Win32.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCWSTR psz) : m_str(psz != nullptr ? psz : L"") {}

    // Loads string resource nID; an absent string leaves the text empty and returns FALSE.
    BOOL LoadString(UINT nID);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator LPCWSTR() const { return m_str.c_str(); }
    bool operator==(LPCWSTR psz) const { return m_str == (psz != nullptr ? psz : L""); }

private:
    std::wstring m_str;
};
