// CString: the program's text, in the ANSI code page.
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCSTR psz) : m_str(psz != nullptr ? psz : "") {}

    // Loads string resource nID; an absent string leaves the text empty and returns FALSE.
    BOOL LoadString(UINT nID);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator LPCSTR() const { return m_str.c_str(); }
    bool operator==(LPCSTR psz) const { return m_str == (psz != nullptr ? psz : ""); }

private:
    std::string m_str;
};
