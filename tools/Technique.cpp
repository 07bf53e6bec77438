// Takes the pictures of docs/technique.md from the program's own classes at work: its main
// dialog, and its custom group box hosted at other offsets on a tiled dialog of this tool. The
// caption surface is read where the parent receives it, with WM_CTLCOLORBTN.
//   Technique DIR    writes the pictures into DIR, one line for each on stdout
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <velmora/CustomGroupBox.h>
#include <velmora/TiledDialog.h>
#include <velmora/WinApp.h>

#include "TechniqueResources.h"
#include "app/MainDialog.h"
#include "outside/Loupe.h"
#include "outside/Png.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

// Where the custom group box lays its caption block on itself.
constexpr int kCaptionLeft = 10;
constexpr int kHostedGroup = 1000;
constexpr char kCaption[] = "Custom-Painted Group Box";

constexpr COLORREF kSeam = RGB(0xFF, 0xFF, 0xFF);      // laid faintly over the whole dialog
constexpr COLORREF kGridSeam = RGB(0x00, 0xC8, 0xFF);  // on the grid of a magnified picture
constexpr COLORREF kBlock = RGB(0xFF, 0xD2, 0x00);
constexpr COLORREF kGap = RGB(0xFF, 0xFF, 0xFF);
constexpr int kGapRows = 8;

// A caption block in its parent's client area.
struct Block {
    POINT ptControl{};  // the control's client origin (px, py)
    RECT rc{};          // (px + 10, py) and the surface's size
};

// The tile's size, read from the program's bitmap as the program reads it.
SIZE TileSize() {
    CBitmap bmp;
    bmp.LoadBitmap(IDB_TILE);
    BITMAP bm{};
    if (bmp.GetSafeHandle() == nullptr || bmp.GetBitmap(&bm) != sizeof bm) {
        return SIZE{0, 0};
    }
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// What the custom group box's caption surface holds when the parent receives it: the stone,
// before any text.
// The caption surface the box hands its parent with the colour request, read as the parent
// gets it (the stone, before the caption): the parent's procedure subclassed while the reader
// lives, in the parent's own character set. One reader at a time.
class CSurfaceReader {
public:
    CSurfaceReader(HWND hParent, HWND hFrom) : m_hParent(hParent), m_hFrom(hFrom) {
        s_pReader = this;
        const auto pfn = reinterpret_cast<LONG_PTR>(&CSurfaceReader::ParentProc);
        m_bUnicode = ::IsWindowUnicode(hParent) != FALSE;
        m_pfnPrev =
            reinterpret_cast<WNDPROC>(m_bUnicode ? ::SetWindowLongPtrW(hParent, GWLP_WNDPROC, pfn)
                                                 : ::SetWindowLongPtrA(hParent, GWLP_WNDPROC, pfn));
    }
    ~CSurfaceReader() {
        const auto pfn = reinterpret_cast<LONG_PTR>(m_pfnPrev);
        if (m_bUnicode) {
            ::SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, pfn);
        } else {
            ::SetWindowLongPtrA(m_hParent, GWLP_WNDPROC, pfn);
        }
        s_pReader = nullptr;
    }
    CSurfaceReader(const CSurfaceReader&) = delete;
    CSurfaceReader& operator=(const CSurfaceReader&) = delete;

    Image surface;
    int nRead = 0;

private:
    static LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                       LPARAM lParam) noexcept {
        CSurfaceReader* p = s_pReader;
        if (p == nullptr) {
            return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
        }
        if (nMsg == WM_CTLCOLORBTN && reinterpret_cast<HWND>(lParam) == p->m_hFrom) {
            p->Read(reinterpret_cast<HDC>(wParam));
        }
        return p->m_bUnicode ? ::CallWindowProcW(p->m_pfnPrev, hWnd, nMsg, wParam, lParam)
                             : ::CallWindowProcA(p->m_pfnPrev, hWnd, nMsg, wParam, lParam);
    }

    void Read(HDC hdc) {
        BITMAP bm{};
        if (::GetObjectType(hdc) != OBJ_MEMDC ||
            ::GetObjectA(::GetCurrentObject(hdc, OBJ_BITMAP), sizeof bm, &bm) != sizeof bm) {
            return;
        }
        Image read = CaptureDC(hdc, RECT{0, 0, bm.bmWidth, bm.bmHeight});
        if (!read.Empty()) {
            surface = std::move(read);
            ++nRead;
        }
    }

    static inline CSurfaceReader* s_pReader = nullptr;
    HWND m_hParent;
    HWND m_hFrom;
    bool m_bUnicode = false;
    WNDPROC m_pfnPrev = nullptr;
};

// The dialog's client area as the screen shows it after a complete repaint: captured until two
// captures a moment apart agree.
bool PaintAndCapture(HWND hDlg, Image& client) {
    RepaintNow(hDlg);
    RECT rc;
    ::GetClientRect(hDlg, &rc);
    ::MapWindowPoints(hDlg, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    Image previous = CaptureScreen(rc);
    if (previous.Empty()) {
        return false;
    }
    for (int nTry = 0; nTry < 50; ++nTry) {
        ::Sleep(60);
        PumpMessages();
        client = CaptureScreen(rc);
        if (client.Empty()) {
            return false;
        }
        if (client == previous) {
            return true;
        }
        previous = std::move(client);
    }
    std::fprintf(stderr, "Technique: the dialog did not settle\n");
    return false;
}

// The dialog's own background: what its erase paints, into a bitmap of the client area's size.
bool Background(HWND hDlg, Image& background) {
    RECT rc;
    ::GetClientRect(hDlg, &rc);
    CMemoryDC dc;
    CBitmap bmp;
    if (!dc.CreateCompatibleDC(nullptr) || !bmp.CreateDIBSection(&dc, rc.right, rc.bottom)) {
        return false;
    }
    auto bmpSelected = dc.SelectObject(bmp);
    ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    background = CaptureDC(dc, rc);
    return !background.Empty();
}

Block BlockOf(HWND hParent, HWND hControl, const Image& surface) {
    Block block;
    const RECT rc = ClientRectInParent(hParent, hControl);
    block.ptControl = POINT{rc.left, rc.top};
    block.rc = RECT{rc.left + kCaptionLeft, rc.top, rc.left + kCaptionLeft + surface.cx,
                    rc.top + surface.cy};
    return block;
}

RECT Offset(RECT rc, int dx, int dy) {
    ::OffsetRect(&rc, dx, dy);
    return rc;
}

bool Save(const std::string& dir, const char* name, const Image& image,
          const std::string& note = "") {
    const std::string path = dir + "/" + name;
    if (image.cx == 0 || !WritePng(path, image)) {
        std::fprintf(stderr, "Technique: %s not written\n", name);
        return false;
    }
    std::printf("wrote %s (%dx%d)%s%s\n", path.c_str(), image.cx, image.cy,
                note.empty() ? "" : ": ", note.c_str());
    return true;
}

// The top-left corner of a group box: its frame's corner and its caption, as wide as the
// custom caption block and a little more, down to below the frame's top lines.
RECT CornerCrop(HWND hParent, HWND hGroup, const Block& block) {
    RECT rc = RectInParent(hParent, hGroup);
    const int cx =
        std::min<int>(rc.right - rc.left, kCaptionLeft + (block.rc.right - block.rc.left) + 12);
    const int cy = (block.rc.bottom - block.rc.top) + 6;
    return RECT{rc.left, rc.top, rc.left + cx, rc.top + cy};
}

// A corner of the picture magnified, the caption block outlined on the grid when there is one.
Image MagnifiedCorner(const Image& client, const RECT& rcCrop, const Block* pBlock) {
    std::vector<Mark> marks;
    if (pBlock != nullptr) {
        AddOutline(marks, Offset(pBlock->rc, -rcCrop.left, -rcCrop.top), kBlock);
    }
    return MagnifyWithGrid(Crop(client, rcCrop), 4, marks);
}

// ---- The program's main dialog ----

// The main dialog's pictures, taken inside its modal loop.
bool TakeMainPictures(HWND hDlg, const std::string& strDir) {
    HWND hCustom = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    HWND hDefault = ::GetDlgItem(hDlg, IDC_DEFAULT_GROUP);
    HWND hCheck = ::GetDlgItem(hDlg, IDC_ENABLE_GROUPS);
    const SIZE tile = TileSize();
    CSurfaceReader reader(hDlg, hCustom);
    Image client;
    Image background;
    if (hCustom == nullptr || hDefault == nullptr || hCheck == nullptr || tile.cx <= 0 ||
        tile.cy <= 0 || !PaintAndCapture(hDlg, client) || reader.nRead == 0 ||
        !Background(hDlg, background)) {
        std::fprintf(stderr, "Technique: the main dialog did not give its pictures\n");
        return false;
    }
    const Image surface = reader.surface;
    const Block block = BlockOf(hDlg, hCustom, surface);
    char note[96];
    std::snprintf(note, sizeof note, "caption surface, block at %ld,%ld size %dx%d", block.rc.left,
                  block.rc.top, surface.cx, surface.cy);

    std::vector<Mark> marks;
    AddSeams(marks, client, 0, 0, tile.cx, tile.cy, kSeam);
    AddOutline(marks, block.rc, kBlock);
    bool ok = Save(strDir, "seams.png", Magnify(client, 2, marks));

    // The surface and the same rectangle of the dialog's background, seams on both grids.
    std::vector<Mark> seams;
    AddSeams(seams, surface, -block.rc.left, -block.rc.top, tile.cx, tile.cy, kGridSeam);
    ok = Save(strDir, "surface.png",
              Stack({MagnifyWithGrid(surface, 6, seams),
                     MagnifyWithGrid(Crop(background, block.rc), 6, seams)},
                    kGapRows, kGap),
              note) &&
         ok;

    const RECT rcCustom = CornerCrop(hDlg, hCustom, block);
    const RECT rcDefault = CornerCrop(hDlg, hDefault, block);
    ok = Save(strDir, "finished.png",
              Stack({MagnifiedCorner(client, rcCustom, &block),
                     MagnifiedCorner(client, rcDefault, nullptr)},
                    kGapRows, kGap)) &&
         ok;

    // As the user does it: the check box disables both group boxes.
    ::SendMessageA(hCheck, BM_CLICK, 0, 0);
    Image disabled;
    if (::IsWindowEnabled(hCustom) || !PaintAndCapture(hDlg, disabled)) {
        std::fprintf(stderr, "Technique: the check box did not disable the group boxes\n");
        return false;
    }
    return Save(strDir, "disabled.png", MagnifiedCorner(disabled, rcCustom, &block)) && ok;
}

// ---- The custom group box at other offsets ----

struct Placement {
    const char* name;
    POINT pt;  // the control's top-left corner in the host's client area
};

// Across both seams; starting on a seam; left of and above the host's origin.
const Placement kPlacements[] = {
    {"offset-seam.png", {52, 66}},
    {"offset-tile-start.png", {140, 75}},
    {"offset-origin.png", {-24, -4}},
};

// The custom box hosted at each placement in the host dialog, inside its modal loop.
bool TakeHostPictures(HWND hDlg, const std::string& strDir, CCustomGroupBox& ctlGroup) {
    // Made as the dialog manager makes the main dialog's, with the dialog's font.
    HWND hGroup =
        ::CreateWindowExA(0, "BUTTON", kCaption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 263, 49,
                          hDlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHostedGroup)),
                          ::GetModuleHandleA(nullptr), nullptr);
    const SIZE tile = TileSize();
    if (hGroup == nullptr || !ctlGroup.SubclassWindow(hGroup) || tile.cx <= 0 || tile.cy <= 0) {
        std::fprintf(stderr, "Technique: no group box to host\n");
        return false;
    }
    ::SendMessageA(hGroup, WM_SETFONT, static_cast<WPARAM>(::SendMessageA(hDlg, WM_GETFONT, 0, 0)),
                   FALSE);
    CSurfaceReader reader(hDlg, hGroup);
    bool ok = true;
    for (const Placement& placement : kPlacements) {
        ::SetWindowPos(hGroup, nullptr, placement.pt.x, placement.pt.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        reader.nRead = 0;
        Image client;
        if (!PaintAndCapture(hDlg, client) || reader.nRead == 0) {
            std::fprintf(stderr, "Technique: the hosted group box did not paint\n");
            return false;
        }
        const Block block = BlockOf(hDlg, hGroup, reader.surface);
        RECT rcCrop = block.rc;
        ::InflateRect(&rcCrop, 6, 6);
        rcCrop.left = std::max<LONG>(rcCrop.left, 0);
        rcCrop.top = std::max<LONG>(rcCrop.top, 0);
        std::vector<Mark> marks;
        Image crop = Crop(client, rcCrop);
        AddSeams(marks, crop, -rcCrop.left, -rcCrop.top, tile.cx, tile.cy, kGridSeam);
        AddOutline(marks, Offset(block.rc, -rcCrop.left, -rcCrop.top), kBlock);
        char note[64];
        std::snprintf(note, sizeof note, "control at %ld,%ld", block.ptControl.x,
                      block.ptControl.y);
        ok = Save(strDir, placement.name, MagnifyWithGrid(crop, 4, marks), note) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: Technique DIR\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string dir = argv[1];
    ::CreateDirectoryA(dir.c_str(), nullptr);

    // The program's classes need their framework: an application, and this module's resources.
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    CWinApp app(L"Technique");
    app.m_hInstance = hInstance;

    CMainDialog dlgMain(nullptr);
    app.m_pMainWnd = &dlgMain;
    bool bMainOk = false;
    WhenShown([&dlgMain] { return dlgMain.m_hWnd; },
              [&](HWND hDlg) {
                  bMainOk = TakeMainPictures(hDlg, dir);
                  ::EndDialog(hDlg, IDOK);
              });
    dlgMain.DoModal();
    app.m_pMainWnd = nullptr;

    CTiledDialog dlgHost(IDB_TILE, IDD_TECHNIQUE_HOST, nullptr);
    CCustomGroupBox ctlGroup;
    bool bHostOk = false;
    WhenShown([&dlgHost] { return dlgHost.m_hWnd; },
              [&](HWND hDlg) {
                  bHostOk = TakeHostPictures(hDlg, dir, ctlGroup);
                  ::EndDialog(hDlg, IDOK);
              });
    dlgHost.DoModal();
    return bMainOk && bHostOk ? 0 : 1;
}
