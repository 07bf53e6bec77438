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
constexpr UINT kTakePictures = WM_APP + 1;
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
struct SurfaceReader {
    HWND hFrom = nullptr;
    Image surface;
    int nRead = 0;

    void Read(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        if (nCtlColor != CTLCOLOR_BTN || pWnd == nullptr || pWnd->m_hWnd != hFrom) {
            return;
        }
        HDC hdc = pDC->m_hDC;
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
    CDC dc;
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

class CPictureMainDialog : public CMainDialog {
public:
    explicit CPictureMainDialog(std::string strDir)
        : CMainDialog(nullptr), m_strDir(std::move(strDir)) {}
    bool m_bOk = false;

protected:
    BOOL OnInitDialog() override {
        BOOL bResult = CMainDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, kTakePictures, 0, 0);
        return bResult;
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_reader.Read(pDC, pWnd, nCtlColor);
        return CMainDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    LRESULT OnTakePictures(WPARAM, LPARAM) {
        m_bOk = TakePictures();
        EndDialog(IDOK);
        return 0;
    }

    bool TakePictures();

    std::string m_strDir;
    SurfaceReader m_reader;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPictureMainDialog, CMainDialog)
ON_WM_CTLCOLOR()
ON_MESSAGE(kTakePictures, &CPictureMainDialog::OnTakePictures)
END_MESSAGE_MAP()

bool CPictureMainDialog::TakePictures() {
    HWND hCustom = ::GetDlgItem(m_hWnd, IDC_CUSTOM_GROUP);
    HWND hDefault = ::GetDlgItem(m_hWnd, IDC_DEFAULT_GROUP);
    HWND hCheck = ::GetDlgItem(m_hWnd, IDC_ENABLE_GROUPS);
    const SIZE tile = TileSize();
    m_reader.hFrom = hCustom;
    Image client;
    Image background;
    if (hCustom == nullptr || hDefault == nullptr || hCheck == nullptr || tile.cx <= 0 ||
        tile.cy <= 0 || !PaintAndCapture(m_hWnd, client) || m_reader.nRead == 0 ||
        !Background(m_hWnd, background)) {
        std::fprintf(stderr, "Technique: the main dialog did not give its pictures\n");
        return false;
    }
    const Image surface = m_reader.surface;
    const Block block = BlockOf(m_hWnd, hCustom, surface);
    char note[96];
    std::snprintf(note, sizeof note, "caption surface, block at %ld,%ld size %dx%d", block.rc.left,
                  block.rc.top, surface.cx, surface.cy);

    std::vector<Mark> marks;
    AddSeams(marks, client, 0, 0, tile.cx, tile.cy, kSeam);
    AddOutline(marks, block.rc, kBlock);
    bool ok = Save(m_strDir, "seams.png", Magnify(client, 2, marks));

    // The surface and the same rectangle of the dialog's background, seams on both grids.
    std::vector<Mark> seams;
    AddSeams(seams, surface, -block.rc.left, -block.rc.top, tile.cx, tile.cy, kGridSeam);
    ok = Save(m_strDir, "surface.png",
              Stack({MagnifyWithGrid(surface, 6, seams),
                     MagnifyWithGrid(Crop(background, block.rc), 6, seams)},
                    kGapRows, kGap),
              note) &&
         ok;

    const RECT rcCustom = CornerCrop(m_hWnd, hCustom, block);
    const RECT rcDefault = CornerCrop(m_hWnd, hDefault, block);
    ok = Save(m_strDir, "finished.png",
              Stack({MagnifiedCorner(client, rcCustom, &block),
                     MagnifiedCorner(client, rcDefault, nullptr)},
                    kGapRows, kGap)) &&
         ok;

    // As the user does it: the check box disables both group boxes.
    ::SendMessageA(hCheck, BM_CLICK, 0, 0);
    Image disabled;
    if (::IsWindowEnabled(hCustom) || !PaintAndCapture(m_hWnd, disabled)) {
        std::fprintf(stderr, "Technique: the check box did not disable the group boxes\n");
        return false;
    }
    return Save(m_strDir, "disabled.png", MagnifiedCorner(disabled, rcCustom, &block)) && ok;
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

class CHostDialog : public CTiledDialog {
public:
    explicit CHostDialog(std::string strDir)
        : CTiledDialog(IDB_TILE, IDD_TECHNIQUE_HOST, nullptr), m_strDir(std::move(strDir)) {}
    bool m_bOk = false;

protected:
    BOOL OnInitDialog() override {
        BOOL bResult = CTiledDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, kTakePictures, 0, 0);
        return bResult;
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        m_reader.Read(pDC, pWnd, nCtlColor);
        return CTiledDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    LRESULT OnTakePictures(WPARAM, LPARAM) {
        m_bOk = TakePictures();
        EndDialog(IDOK);
        return 0;
    }

    bool TakePictures();

    std::string m_strDir;
    SurfaceReader m_reader;
    CCustomGroupBox m_ctlGroup;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostDialog, CTiledDialog)
ON_WM_CTLCOLOR()
ON_MESSAGE(kTakePictures, &CHostDialog::OnTakePictures)
END_MESSAGE_MAP()

bool CHostDialog::TakePictures() {
    // Made as the dialog manager makes the main dialog's, with the dialog's font.
    HWND hGroup =
        ::CreateWindowExA(0, "BUTTON", kCaption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 263, 49,
                          m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHostedGroup)),
                          ::GetModuleHandleA(nullptr), nullptr);
    const SIZE tile = TileSize();
    if (hGroup == nullptr || !m_ctlGroup.SubclassWindow(hGroup) || tile.cx <= 0 || tile.cy <= 0) {
        std::fprintf(stderr, "Technique: no group box to host\n");
        return false;
    }
    ::SendMessageA(hGroup, WM_SETFONT,
                   static_cast<WPARAM>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)), FALSE);
    m_reader.hFrom = hGroup;
    bool ok = true;
    for (const Placement& placement : kPlacements) {
        ::SetWindowPos(hGroup, nullptr, placement.pt.x, placement.pt.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_reader.nRead = 0;
        Image client;
        if (!PaintAndCapture(m_hWnd, client) || m_reader.nRead == 0) {
            std::fprintf(stderr, "Technique: the hosted group box did not paint\n");
            return false;
        }
        const Block block = BlockOf(m_hWnd, hGroup, m_reader.surface);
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
        ok = Save(m_strDir, placement.name, MagnifyWithGrid(crop, 4, marks), note) && ok;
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

    CPictureMainDialog dlgMain(dir);
    app.m_pMainWnd = &dlgMain;
    dlgMain.DoModal();
    app.m_pMainWnd = nullptr;

    CHostDialog dlgHost(dir);
    dlgHost.DoModal();
    return dlgMain.m_bOk && dlgHost.m_bOk ? 0 : 1;
}
