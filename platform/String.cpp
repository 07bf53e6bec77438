#include <velmora/String.h>

#include <velmora/Module.h>

#include <vector>

BOOL CString::LoadString(UINT nID) {
    // LoadString cuts the text to the buffer without saying so: grow until it fits.
    std::vector<wchar_t> buf(256);
    for (;;) {
        int n =
            ::LoadStringW(AfxGetResourceHandle(), nID, buf.data(), static_cast<int>(buf.size()));
        if (n < static_cast<int>(buf.size()) - 1) {
            m_str.assign(buf.data(), static_cast<size_t>(n));
            return n > 0;
        }
        buf.resize(buf.size() * 2);
    }
}
