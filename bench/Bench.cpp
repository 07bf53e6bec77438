// What the program's painting, start-up and memory cost, each as a ratio to what the system,
// the floor or another way of getting the same look costs, measured in one run. Prints
// tables; asserts nothing.
#include <windows.h>
#include <psapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildWindow.h"
#include "Peers.h"
#include "Timing.h"
#include "app/DemoApp.h"
#include "app/MainDialog.h"
#include "outside/Image.h"
#include "outside/Window.h"
#include "resource.h"

namespace {

constexpr int kRounds = 31;
constexpr int kPaintsPerRound = 100;
constexpr int kStartRounds = 9;

struct Row {
    std::string figure;
    double measured = 0;
    std::string against;
    double baseline = 0;
    Ratio ratio;
    double goal = 0;  // 0: none
    const char* unit = "us";
    std::string refusal;   // why there is no ratio
    double fixedCost = 0;  // us, beside a whole paint: the floor's paint timed with it
};

Row TimeRow(const std::string& figure, const std::vector<double>& a, const std::string& against,
            const std::vector<double>& b, double goal) {
    return Row{figure, Median(a) * 1e6, against, Median(b) * 1e6, RatioOf(a, b), goal, "us", {}};
}

std::string SizeText(int cx, int cy) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%dx%d", cx, cy);
    return sz;
}

CRect ClientRect(HWND hWnd) {
    CRect rc;
    ::GetClientRect(hWnd, rc);
    return rc;
}

// The floor of a paint: a window whose paint is one BitBlt of a ready bitmap, a copy of what
// another window shows. Its paint is nearly all the fixed cost of getting a paint at all
// (invalidate, dispatch, BeginPaint, EndPaint), which is the machine's; a paint less the
// floor's, timed in the same round, is the painter's own work.
class CFloor {
public:
    // A hidden child of hParent at rc (in the parent's client area) that shows what hPicture
    // shows now at its client origin.
    CFloor(HWND hParent, const CRect& rc, HWND hPicture) : m_cx(rc.Width()), m_cy(rc.Height()) {
        CDC dcPicture(::GetDC(hPicture));
        m_dcReady.CreateCompatibleDC(&dcPicture);
        m_bmpReady.CreateBitmap(m_cx, m_cy, dcPicture.GetDeviceCaps(PLANES),
                                dcPicture.GetDeviceCaps(BITSPIXEL), nullptr);
        m_bmpSelected.emplace(m_dcReady.GetSafeHdc(), m_bmpReady.m_hObject);
        m_dcReady.BitBlt(0, 0, m_cx, m_cy, &dcPicture, 0, 0, SRCCOPY);
        ::ReleaseDC(hPicture, dcPicture);

        m_hWnd = CreateChildWindow("VelmoraBenchFloor", &CFloor::WndProc, hParent, rc, "", this);
    }
    ~CFloor() {
        if (m_hWnd != nullptr) {
            ::DestroyWindow(m_hWnd);
        }
    }
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept {
        auto* pThis = static_cast<CFloor*>(ChildObject(hWnd, nMsg, lParam));
        if (pThis != nullptr && nMsg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hdc = ::BeginPaint(hWnd, &ps);
            ::BitBlt(hdc, 0, 0, pThis->m_cx, pThis->m_cy, pThis->m_dcReady, 0, 0, SRCCOPY);
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        if (pThis != nullptr && nMsg == WM_NCDESTROY) {
            pThis->m_hWnd = nullptr;
        }
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    // Data members
    int m_cx;
    int m_cy;
    CDC m_dcReady;
    CBitmap m_bmpReady;
    std::optional<CSelection<HBITMAP>> m_bmpSelected;  // goes before the bitmap and the DC
    HWND m_hWnd = nullptr;
};

// The box's own work against another's: each a paint less the floor, or each the sum of its
// timed steps, round by round. No ratio where the baseline's own work is lost in the noise.
Row OwnWorkRow(const std::string& figure, const std::vector<double>& own,
               const std::string& against, const std::vector<double>& otherOwn, double goal) {
    Row row = TimeRow(figure, own, against, otherOwn, goal);
    if (Median(own) <= 0 || Median(otherOwn) <= 0) {
        row.refusal = "no own work above the noise in this run";
    }
    return row;
}

// Whole paints, for the table that prints the fixed cost beside them, and own work, for the
// verdicts.
struct PaintRows {
    std::vector<Row> wholePaints;
    std::vector<Row> ownWork;
};

PaintRows MeasureGroupBoxes(HWND hDlg) {
    HWND hCustom = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    HWND hSystem = ::GetDlgItem(hDlg, IDC_DEFAULT_GROUP);
    CRect rcCustom = ClientRect(hCustom);
    CRect rcSystem = ClientRect(hSystem);
    char szCaption[128] = {};
    ::GetWindowTextA(hCustom, szCaption, sizeof szCaption);
    // The system's box gets the same caption; the template gives both the same size.
    ::SetWindowTextA(hSystem, szCaption);
    if (rcCustom.Width() != rcSystem.Width() || rcCustom.Height() != rcSystem.Height()) {
        std::printf("note: the group boxes differ in size: %dx%d and %dx%d\n", rcCustom.Width(),
                    rcCustom.Height(), rcSystem.Width(), rcSystem.Height());
    }
    PaintNow(hDlg);

    // The ready bitmap is the custom box's own picture, so the floor draws the same pixels.
    CRect rcPlace(ClientRectInParent(hDlg, hSystem));
    CFloor floor(hDlg,
                 CRect(rcPlace.left, rcPlace.top, rcPlace.left + rcCustom.Width(),
                       rcPlace.top + rcCustom.Height()),
                 hCustom);
    ::ShowWindow(floor.Handle(), SW_SHOWNA);
    PaintNow(hDlg);

    auto times = Interleave(kRounds, {[&] { return TimePaints(hCustom, kPaintsPerRound); },
                                      [&] { return TimePaints(hSystem, kPaintsPerRound); },
                                      [&] { return TimePaints(floor.Handle(), kPaintsPerRound); }});
    const std::string size = SizeText(rcCustom.Width(), rcCustom.Height());
    const std::string figure = "paint of the custom group box (" + size + ")";
    PaintRows rows;
    rows.wholePaints = {
        TimeRow(figure, times[0], "the system's group box, same size and caption", times[1], 0),
        TimeRow(figure, times[0], "the floor: one BitBlt of a ready bitmap", times[2], 0)};
    for (Row& row : rows.wholePaints) {
        row.fixedCost = Median(times[2]) * 1e6;
    }
    rows.ownWork.push_back(
        OwnWorkRow("own work of the custom group box (" + size + "): a paint less the floor",
                   Differences(times[0], times[2]), "the system's group box: the same",
                   Differences(times[1], times[2]), 2.0));
    return rows;
}

Row MeasureErase(HWND hDlg) {
    CRect rc = ClientRect(hDlg);
    CDC dc(::GetDC(hDlg));
    COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    auto erase = [&] {
        double t0 = Now();
        for (int i = 0; i < kPaintsPerRound; ++i) {
            ::SendMessageA(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
            ::GdiFlush();
        }
        return (Now() - t0) / kPaintsPerRound;
    };
    auto fill = [&] {
        double t0 = Now();
        for (int i = 0; i < kPaintsPerRound; ++i) {
            dc.FillSolidRect(rc, clrFace);
            ::GdiFlush();
        }
        return (Now() - t0) / kPaintsPerRound;
    };
    auto times = Interleave(kRounds, {erase, fill});
    ::ReleaseDC(hDlg, dc);
    return TimeRow(
        "erase of the main dialog by the tiling (" + SizeText(rc.Width(), rc.Height()) + ")",
        times[0], "a solid fill of the same area", times[1], 1.5);
}

// Only one window of those sharing a place shows at a time; before each is timed the dialog
// is painted whole, so the stone lies under it as it would.
class CStage {
public:
    explicit CStage(HWND hDlg) : m_hDlg(hDlg) {}

    void Show(HWND hWnd) {
        if (hWnd != m_hShown) {
            if (m_hShown != nullptr) {
                ::ShowWindow(m_hShown, SW_HIDE);
            }
            ::ShowWindow(hWnd, SW_SHOWNA);
            m_hShown = hWnd;
        }
        RepaintNow(m_hDlg);
    }

private:
    HWND m_hDlg;
    HWND m_hShown = nullptr;
};

// What the dialog shows over the child's rectangle.
Image LookOf(HWND hDlg, HWND hChild) {
    HDC hdc = ::GetDC(hDlg);
    Image image = CaptureDC(hdc, ClientRectInParent(hDlg, hChild));
    ::ReleaseDC(hDlg, hdc);
    return image;
}

// Empty when the peer shows the box's pixels; otherwise the first pixel that differs.
std::string FirstDifference(const Image& box, const Image& peer) {
    char sz[96];
    if (box.cx != peer.cx || box.cy != peer.cy || box.Empty()) {
        std::snprintf(sz, sizeof sz, "%dx%d against the box's %dx%d", peer.cx, peer.cy, box.cx,
                      box.cy);
        return sz;
    }
    for (int y = 0; y < box.cy; ++y) {
        for (int x = 0; x < box.cx; ++x) {
            if (box.At(x, y) != peer.At(x, y)) {
                std::snprintf(sz, sizeof sz, "(%d, %d) is ", x, y);
                return sz + ColorName(peer.At(x, y)) + " where the box shows " +
                       ColorName(box.At(x, y));
            }
        }
    }
    return {};
}

// The peer painted as it is timed, over a colour the look never has, against the box's pixels
// at the same place. A peer that leaves the inside to the parent gets the parent's erase first,
// as the box does.
std::string CheckPeer(HWND hDlg, CStage& stage, HWND hBox, const CPeer& peer) {
    stage.Show(hBox);
    Image box = LookOf(hDlg, hBox);
    stage.Show(peer.Handle());
    CRect rc(ClientRectInParent(hDlg, peer.Handle()));
    {
        CDC dc(::GetDC(hDlg));
        dc.FillSolidRect(rc, RGB(255, 0, 255));
        ::ReleaseDC(hDlg, dc);
    }
    if (peer.PaintsWholeWindow()) {
        TimePaints(peer.Handle(), 1);
    } else {
        ::RedrawWindow(hDlg, rc, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    ::GdiFlush();
    return FirstDifference(box, LookOf(hDlg, peer.Handle()));
}

const char* PeerName(PeerKind kind) {
    switch (kind) {
        case PeerKind::kCaptionSurface:
            return "the box's own paint, written again with a clock between its steps";
        case PeerKind::kDoubleBuffered:
            return "the whole control double-buffered, one BitBlt";
        case PeerKind::kBufferedPaint:
            return "the same through BeginBufferedPaint";
        case PeerKind::kDirect:
            return "the caption straight onto the control (no surface; may flicker)";
    }
    return "";
}

// The box and its peers at one size and caption, all at the real box's place.
struct Case {
    std::string name;
    int cx = 0;
    int cy = 0;
    int nCaption = 1;  // how many times the caption is repeated
    std::vector<PeerKind> peers;
    // Filled in as the case is set up and measured.
    std::unique_ptr<CCustomGroupBox> pOwnBox;  // null for the dialog's own box
    HWND hBox = nullptr;
    int cxCaption = 0;
    std::vector<std::unique_ptr<CPeer>> peerWindows;
    std::vector<std::string> differences;  // per peer, empty when it paints the box's pixels
    // With bFloor, a floor showing the box's picture, timed with the rest.
    bool bFloor = false;
    std::unique_ptr<CFloor> pFloor;
    size_t iBoxTimes = 0;
    size_t iFloorTimes = SIZE_MAX;
    std::vector<size_t> iPeerTimes;
    // With bSteps, each peer timed a second time with its steps on the clock.
    bool bSteps = false;
    std::vector<std::vector<StepTimes>> stepRounds;  // per peer, per round
    std::vector<size_t> iStepTimes;
};

Case MakeCase(std::string name, int cx, int cy, int nCaption, std::vector<PeerKind> peers) {
    Case c;
    c.name = std::move(name);
    c.cx = cx;
    c.cy = cy;
    c.nCaption = nCaption;
    c.peers = std::move(peers);
    return c;
}

struct StepColumn {
    PeerKind kind;
    std::string size;
    double paint = 0;  // us a paint, median over the rounds
    double steps[kPaintSteps] = {};
    double sum = 0;   // the steps' own work together
    double rest = 0;  // the paint less its steps: invalidate, dispatch, BeginPaint, EndPaint
    std::string difference;
    Ratio toBox;  // for the box's own paint written again: to the box itself
};

struct GrowthRow {
    std::string name;
    std::string size;
    int cxCaption = 0;
    Ratio box;  // to the box at 1x of its series
    Ratio peer;
    Ratio boxToPeer;
    std::string refusal;
};

struct PeerReport {
    std::vector<Row> wholePaints;
    std::vector<Row> ownWork;
    std::vector<GrowthRow> growth;
    std::vector<StepColumn> steps;
};

// Where the case's peer of that kind stands among its peers; every case has one of each kind
// it is asked for.
size_t PeerIndex(const Case& c, PeerKind kind) {
    return static_cast<size_t>(std::find(c.peers.begin(), c.peers.end(), kind) - c.peers.begin());
}

// Round by round, the seconds a paint spent in all its steps together: its own work.
std::vector<double> StepSums(const std::vector<StepTimes>& rounds) {
    std::vector<double> sums;
    for (const StepTimes& st : rounds) {
        double sum = 0;
        for (double seconds : st.seconds) {
            sum += seconds;
        }
        sums.push_back(sum / (st.paints > 0 ? st.paints : 1));
    }
    return sums;
}

// The step times of a case's peer k, each the median over the rounds of its time a paint.
StepColumn StepsOf(const Case& c, size_t k, const std::vector<std::vector<double>>& times) {
    StepColumn column{
        c.peerWindows[k]->Kind(), SizeText(c.cx, c.cy), 0, {}, 0, 0, c.differences[k], {}};
    const std::vector<double>& paints = times[c.iStepTimes[k]];
    const std::vector<StepTimes>& rounds = c.stepRounds[k];
    const std::vector<double> sums = StepSums(rounds);
    column.paint = Median(paints) * 1e6;
    column.sum = Median(sums) * 1e6;
    column.rest = Median(Differences(paints, sums)) * 1e6;
    for (int s = 0; s < kPaintSteps; ++s) {
        std::vector<double> perPaint;
        for (const StepTimes& st : rounds) {
            perPaint.push_back(st.seconds[s] / (st.paints > 0 ? st.paints : 1));
        }
        column.steps[s] = Median(perPaint) * 1e6;
    }
    if (column.kind == PeerKind::kCaptionSurface) {
        column.toBox = RatioOf(paints, times[c.iBoxTimes]);
    }
    return column;
}

std::unique_ptr<CCustomGroupBox> MakeBox(HWND hDlg, const CRect& rc, const std::string& caption,
                                         HFONT hFont, int nID) {
    HWND hWnd = ::CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | BS_GROUPBOX, rc.left,
                                  rc.top, rc.Width(), rc.Height(), hDlg,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    auto pBox = std::make_unique<CCustomGroupBox>();
    pBox->SubclassWindow(hWnd);
    return pBox;
}

int CaptionWidth(HWND hDlg, HFONT hFont, const std::string& caption) {
    CDC dc(::GetDC(hDlg));
    CRect rc;
    {
        auto fontSelected = dc.SelectObject(CFontHandle(hFont));
        dc.DrawText(caption.c_str(), static_cast<int>(caption.size()), rc,
                    DT_CALCRECT | DT_SINGLELINE);
    }
    ::ReleaseDC(hDlg, dc);
    return rc.Width();
}

std::string Repeated(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) {
        r += s;
    }
    return r;
}

PeerReport MeasurePeers(HWND hDlg) {
    HWND hRealBox = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    const CRect rcBox(ClientRectInParent(hDlg, hRealBox));
    const int cx = rcBox.Width();
    const int cy = rcBox.Height();
    char szCaption[128] = {};
    ::GetWindowTextA(hRealBox, szCaption, sizeof szCaption);
    const std::string caption = szCaption;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hDlg, WM_GETFONT, 0, 0));

    // The caption series needs a box that holds four captions; 16 times the area is twice the
    // width and eight times the height, as four times each way is wider than the desktop.
    const int cxWide = std::max(
        2 * cx, 2 * static_cast<int>(rcBox.left) + 4 * CaptionWidth(hDlg, hFont, caption) + 4);
    std::vector<Case> cases;
    cases.push_back(MakeCase("1x area", cx, cy, 1,
                             {PeerKind::kCaptionSurface, PeerKind::kDoubleBuffered,
                              PeerKind::kBufferedPaint, PeerKind::kDirect}));
    cases.push_back(MakeCase("4x area", 2 * cx, 2 * cy, 1,
                             {PeerKind::kDoubleBuffered, PeerKind::kBufferedPaint}));
    cases.push_back(
        MakeCase("16x area", 2 * cx, 8 * cy, 1,
                 {PeerKind::kCaptionSurface, PeerKind::kDoubleBuffered, PeerKind::kBufferedPaint}));
    for (int n : {1, 2, 4}) {
        cases.push_back(MakeCase(std::to_string(n) + "x caption", cxWide, 2 * cy, n,
                                 {PeerKind::kDoubleBuffered}));
    }
    constexpr size_t kAreaSeries = 0;
    constexpr size_t kCaptionSeries = 3;
    for (size_t ic = kAreaSeries; ic < kAreaSeries + 3; ++ic) {
        cases[ic].bFloor = true;
    }

    // Room for the largest case, nothing else of the dialog in the way.
    std::vector<HWND> hidden;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::IsWindowVisible(h)) {
            hidden.push_back(h);
            ::ShowWindow(h, SW_HIDE);
        }
    }
    CRect rcWindow;
    ::GetWindowRect(hDlg, rcWindow);
    CRect rcClient = ClientRect(hDlg);
    const int cxRoom = std::max(cxWide, 2 * cx) + 2 * rcBox.left;
    const int cyRoom = 8 * cy + 2 * rcBox.top;
    ::SetWindowPos(hDlg, nullptr, 0, 0, rcWindow.Width() - rcClient.Width() + cxRoom,
                   rcWindow.Height() - rcClient.Height() + cyRoom, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcNow = ClientRect(hDlg);
    if (rcNow.Width() < cxRoom || rcNow.Height() < cyRoom) {
        std::printf("note: the dialog got %dx%d of the %dx%d asked for\n", rcNow.Width(),
                    rcNow.Height(), cxRoom, cyRoom);
    }

    CStage stage(hDlg);
    int nID = 2000;
    for (Case& c : cases) {
        const std::string text = Repeated(caption, c.nCaption);
        CRect rc(rcBox.left, rcBox.top, rcBox.left + c.cx, rcBox.top + c.cy);
        if (c.cx == cx && c.cy == cy && c.nCaption == 1) {
            c.hBox = hRealBox;
        } else {
            c.pOwnBox = MakeBox(hDlg, rc, text, hFont, nID++);
            c.hBox = c.pOwnBox->m_hWnd;
        }
        c.cxCaption = CaptionWidth(hDlg, hFont, text);
        if (c.bFloor) {
            stage.Show(c.hBox);
            c.pFloor = std::make_unique<CFloor>(hDlg, rc, c.hBox);
        }
        for (PeerKind kind : c.peers) {
            c.peerWindows.push_back(std::make_unique<CPeer>(kind, hDlg, rc, text.c_str(), hFont));
            c.differences.push_back(CheckPeer(hDlg, stage, c.hBox, *c.peerWindows.back()));
        }
    }

    // Every window of every case in one interleaving, so that ratios across sizes and
    // captions pair rounds as well. The peers of the cases with bSteps are timed a second
    // time with their steps on the clock.
    std::vector<std::function<double()>> variants;
    auto timed = [&](HWND hWnd) {
        variants.push_back([&stage, hWnd] {
            stage.Show(hWnd);
            return TimePaints(hWnd, kPaintsPerRound);
        });
        return variants.size() - 1;
    };
    for (Case& c : cases) {
        c.iBoxTimes = timed(c.hBox);
        if (c.pFloor) {
            c.iFloorTimes = timed(c.pFloor->Handle());
        }
        for (auto& pPeer : c.peerWindows) {
            c.iPeerTimes.push_back(
                pPeer->Kind() == PeerKind::kCaptionSurface ? SIZE_MAX : timed(pPeer->Handle()));
        }
    }
    for (size_t ic : {size_t{0}, size_t{2}}) {
        Case& c = cases[ic];
        c.bSteps = true;
        c.stepRounds.resize(c.peerWindows.size());
        for (size_t k = 0; k < c.peerWindows.size(); ++k) {
            CPeer* pPeer = c.peerWindows[k].get();
            std::vector<StepTimes>* pRounds = &c.stepRounds[k];
            variants.push_back([&stage, pPeer, pRounds] {
                stage.Show(pPeer->Handle());
                StepTimes steps;
                pPeer->TimeSteps(&steps);
                double t = TimePaints(pPeer->Handle(), kPaintsPerRound);
                pPeer->TimeSteps(nullptr);
                pRounds->push_back(steps);
                return t;
            });
            c.iStepTimes.push_back(variants.size() - 1);
        }
    }
    auto times = Interleave(kRounds, variants);

    PeerReport report;
    for (size_t ic = kAreaSeries; ic < kAreaSeries + 3; ++ic) {
        const Case& c = cases[ic];
        const std::string figure = "paint of the custom group box (" + SizeText(c.cx, c.cy) + ")";
        for (size_t k = 0; k < c.peerWindows.size(); ++k) {
            PeerKind kind = c.peerWindows[k]->Kind();
            if (kind == PeerKind::kCaptionSurface) {
                continue;
            }
            Row row =
                TimeRow(figure, times[c.iBoxTimes], PeerName(kind), times[c.iPeerTimes[k]], 0);
            row.fixedCost = Median(times[c.iFloorTimes]) * 1e6;
            if (!c.differences[k].empty()) {
                row.refusal = "other pixels, " + c.differences[k];
            }
            report.wholePaints.push_back(row);
        }
    }

    // The verdicts: the box's own work against each peer's at 1x and 16x, measured both ways.
    for (size_t ic : {size_t{0}, size_t{2}}) {
        const Case& c = cases[ic];
        const std::string figure =
            "own work of the custom group box (" + SizeText(c.cx, c.cy) + ")";
        const std::vector<double>& floor = times[c.iFloorTimes];
        const std::vector<double> boxLess = Differences(times[c.iBoxTimes], floor);
        const size_t kWay = PeerIndex(c, PeerKind::kCaptionSurface);
        const std::vector<double> waySteps = StepSums(c.stepRounds[kWay]);
        std::vector<Row> less;
        std::vector<Row> steps;
        for (size_t k = 0; k < c.peerWindows.size(); ++k) {
            PeerKind kind = c.peerWindows[k]->Kind();
            if (kind == PeerKind::kCaptionSurface) {
                continue;
            }
            const double goal = kind == PeerKind::kDirect ? 0 : ic == 0 ? 1.0 : 0.5;
            const std::string against = std::string(PeerName(kind)) + ": the same";
            less.push_back(OwnWorkRow(figure + ": a paint less the floor", boxLess, against,
                                      Differences(times[c.iPeerTimes[k]], floor), goal));
            steps.push_back(OwnWorkRow(figure + ": its steps' sum (the box's way)", waySteps,
                                       against, StepSums(c.stepRounds[k]), goal));
            for (Row* pRow : {&less.back(), &steps.back()}) {
                if (!c.differences[k].empty()) {
                    pRow->refusal = "other pixels, " + c.differences[k];
                }
            }
            if (!c.differences[kWay].empty()) {
                steps.back().refusal = "other pixels, " + c.differences[kWay];
            }
        }
        report.ownWork.insert(report.ownWork.end(), less.begin(), less.end());
        report.ownWork.insert(report.ownWork.end(), steps.begin(), steps.end());
    }

    for (size_t series : {kAreaSeries, kCaptionSeries}) {
        const Case& base = cases[series];
        for (size_t ic = series; ic < series + 3; ++ic) {
            const Case& c = cases[ic];
            GrowthRow row{c.name, SizeText(c.cx, c.cy), c.cxCaption, {}, {}, {}, {}};
            row.box = RatioOf(times[c.iBoxTimes], times[base.iBoxTimes]);
            const size_t k = PeerIndex(c, PeerKind::kDoubleBuffered);
            const size_t kBase = PeerIndex(base, PeerKind::kDoubleBuffered);
            if (!c.differences[k].empty() || !base.differences[kBase].empty()) {
                row.refusal = "the double-buffered peer paints other pixels";
            } else {
                row.peer = RatioOf(times[c.iPeerTimes[k]], times[base.iPeerTimes[kBase]]);
                row.boxToPeer = RatioOf(times[c.iBoxTimes], times[c.iPeerTimes[k]]);
            }
            report.growth.push_back(row);
        }
    }

    for (const Case& c : cases) {
        if (c.bSteps) {
            for (size_t k = 0; k < c.peerWindows.size(); ++k) {
                report.steps.push_back(StepsOf(c, k, times));
            }
        }
    }

    for (HWND h : hidden) {
        ::ShowWindow(h, SW_SHOWNA);
    }
    return report;
}

struct Report {
    PaintRows paints;
    std::vector<Row> rows;  // erase, start-up, memory
    PeerReport peers;
};

// The real main dialog, measured from inside its own modal loop.
class CBenchDialog : public CMainDialog {
public:
    CBenchDialog() : CMainDialog(nullptr) {}

    Report m_report;

protected:
    BOOL OnInitDialog() override {
        BOOL bResult = CMainDialog::OnInitDialog();
        ::SetTimer(m_hWnd, 1, 50, &CBenchDialog::Run);
        return bResult;
    }

    static void CALLBACK Run(HWND hDlg, UINT, UINT_PTR idEvent, DWORD) noexcept {
        ::KillTimer(hDlg, idEvent);
        auto* pThis = static_cast<CBenchDialog*>(CWnd::FromHandlePermanent(hDlg));
        PaintNow(hDlg);
        pThis->m_report.paints = MeasureGroupBoxes(hDlg);
        pThis->m_report.rows.push_back(MeasureErase(hDlg));
        pThis->m_report.peers = MeasurePeers(hDlg);
        ::EndDialog(hDlg, IDOK);
    }
};

// Start-up: from CreateProcess to the dialog shown, every window of it painted (no update
// region left) and the expected colour at its client pixel (2, 2) on the screen.
struct StartRun {
    double seconds = 0;
    double peakMB = 0;
    bool ok = false;
};

COLORREF ScreenPixel(HWND hWnd, int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    const Image pixel = CaptureScreen(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1});
    return pixel.Empty() ? CLR_INVALID : pixel.At(0, 0);
}

StartRun StartProgram(const char* pszPath, COLORREF clrExpected) {
    StartRun run;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = std::string("\"") + pszPath + "\"";
    double t0 = Now();
    if (!::CreateProcessA(pszPath, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi)) {
        std::printf("note: cannot start %s (error %lu)\n", pszPath, ::GetLastError());
        return run;
    }
    HWND hWnd = nullptr;
    while (Now() - t0 < 20.0 && ::WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (hWnd == nullptr) {
            hWnd = FindTopLevel(pi.dwProcessId, "#32770", nullptr);
        }
        if (hWnd != nullptr && !NeedsPaint(hWnd) && ScreenPixel(hWnd, 2, 2) == clrExpected) {
            run.seconds = Now() - t0;
            run.ok = true;
            break;
        }
        ::Sleep(1);
    }
    if (run.ok) {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        if (::GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
            run.peakMB = static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
        }
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    } else {
        std::printf("note: %s showed no complete paint\n", pszPath);
    }
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return run;
}

std::vector<Row> MeasureStartUp() {
    const Image tile = LoadBitmapImage(::GetModuleHandleA(nullptr), IDB_TILE);
    COLORREF clrStone = tile.Empty() ? CLR_INVALID : tile.At(2, 2);
    COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    // One start of each first, so that neither pays for the files coming into the cache.
    StartProgram(VELMORA_EXE, clrStone);
    StartProgram(BARE_DIALOG_EXE, clrFace);

    std::vector<StartRun> program;
    std::vector<StartRun> bare;
    auto times =
        Interleave(kStartRounds, {[&] {
                                      program.push_back(StartProgram(VELMORA_EXE, clrStone));
                                      return program.back().seconds;
                                  },
                                  [&] {
                                      bare.push_back(StartProgram(BARE_DIALOG_EXE, clrFace));
                                      return bare.back().seconds;
                                  }});
    std::vector<Row> rows;
    rows.push_back(Row{"start-up of Velmora.exe to its first complete paint",
                       Median(times[0]) * 1e3,
                       "the bare dialog program",
                       Median(times[1]) * 1e3,
                       RatioOf(times[0], times[1]),
                       1.1,
                       "ms",
                       {}});

    std::vector<double> peakProgram;
    std::vector<double> peakBare;
    for (const StartRun& run : program) {
        peakProgram.push_back(run.peakMB);
    }
    for (const StartRun& run : bare) {
        peakBare.push_back(run.peakMB);
    }
    rows.push_back(Row{"peak working set of Velmora.exe, dialog open",
                       Median(peakProgram),
                       "the bare dialog program",
                       Median(peakBare),
                       RatioOf(peakProgram, peakBare),
                       1.1,
                       "MB",
                       {}});
    return rows;
}

std::string RatioText(const Ratio& r) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f [%.2f, %.2f]", r.value, r.spread.q1, r.spread.q3);
    return sz;
}

// Figures against their baselines. Whole paints get the fixed cost of a paint beside them in
// place of a verdict: that cost is the machine's, and it decides their ratios.
void PrintRows(const std::vector<Row>& rows, bool bWholePaints) {
    std::printf("| figure | measured | against | baseline | ratio [quartiles] | %s |\n",
                bWholePaints ? "fixed cost of a paint (the floor's)" : "goal | ");
    std::printf("|---|---:|---|---:|---:|%s\n", bWholePaints ? "---:|" : "---:|---|");
    for (const Row& row : rows) {
        std::printf("| %s | %.1f %s | %s | %.1f %s | ", row.figure.c_str(), row.measured, row.unit,
                    row.against.c_str(), row.baseline, row.unit);
        if (!row.refusal.empty()) {
            std::printf("none: %s | ", row.refusal.c_str());
        } else {
            std::printf("%s | ", RatioText(row.ratio).c_str());
        }
        if (bWholePaints) {
            std::printf("%.1f %s |\n", row.fixedCost, row.unit);
        } else if (row.goal <= 0) {
            std::printf("| |\n");
        } else {
            const char* pszVerdict = !row.refusal.empty() ? "no verdict"
                                     : row.ratio.value > 0 && row.ratio.value <= row.goal
                                         ? "met"
                                         : "missed";
            std::printf("<= %.2f | %s |\n", row.goal, pszVerdict);
        }
    }
}

void PrintGrowth(const std::vector<GrowthRow>& rows) {
    std::printf(
        "| case | size | caption | custom box, to its 1x | double-buffered, to its 1x "
        "| custom box / double-buffered |\n");
    std::printf("|---|---|---:|---:|---:|---:|\n");
    for (const GrowthRow& row : rows) {
        std::printf("| %s | %s | %d px | %s | ", row.name.c_str(), row.size.c_str(), row.cxCaption,
                    RatioText(row.box).c_str());
        if (!row.refusal.empty()) {
            std::printf("none: %s | |\n", row.refusal.c_str());
        } else {
            std::printf("%s | %s |\n", RatioText(row.peer).c_str(),
                        RatioText(row.boxToPeer).c_str());
        }
    }
}

void PrintSteps(const std::vector<StepColumn>& columns) {
    std::printf("| step |");
    for (const StepColumn& c : columns) {
        std::printf(" %s %s | share |",
                    c.kind == PeerKind::kCaptionSurface   ? "the box's way"
                    : c.kind == PeerKind::kDoubleBuffered ? "double-buffered"
                    : c.kind == PeerKind::kBufferedPaint  ? "buffered paint"
                                                          : "direct",
                    c.size.c_str());
    }
    std::printf("\n|---|");
    for (size_t i = 0; i < columns.size(); ++i) {
        std::printf("---:|---:|");
    }
    std::printf("\n");
    auto line = [&](const char* pszName, auto value) {
        std::printf("| %s |", pszName);
        for (const StepColumn& c : columns) {
            double us = value(c);
            std::printf(" %.1f us | %.0f %% |", us, c.paint > 0 ? 100.0 * us / c.paint : 0.0);
        }
        std::printf("\n");
    };
    for (int s = 0; s < kPaintSteps; ++s) {
        line(kPaintStepNames[s], [s](const StepColumn& c) { return c.steps[s]; });
    }
    line("own work: the steps' sum", [](const StepColumn& c) { return c.sum; });
    line("the rest: invalidate, dispatch, BeginPaint, EndPaint",
         [](const StepColumn& c) { return c.rest; });
    line("whole paint", [](const StepColumn& c) { return c.paint; });
    for (const StepColumn& c : columns) {
        if (c.kind == PeerKind::kCaptionSurface) {
            std::printf("\nThe box's way at %s costs %s of the box's own paint.\n", c.size.c_str(),
                        RatioText(c.toBox).c_str());
        }
        if (!c.difference.empty()) {
            std::printf("note: %s paints other pixels: %s\n", PeerName(c.kind),
                        c.difference.c_str());
        }
    }
}

void PrintReport(const Report& report) {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    std::printf(
        "Velmora benchmark, %04u-%02u-%02u %02u:%02u. %d rounds of %d paints each, %d starts. A "
        "ratio is the ratio of the medians; in brackets the quartiles of the per-round "
        "ratios.\n\n",
        st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, kRounds, kPaintsPerRound, kStartRounds);
    std::printf(
        "Whole paints, as the program gets them; beside each the fixed cost of a paint here, "
        "which is the machine's and decides these ratios, so they carry no verdict:\n\n");
    PrintRows(report.paints.wholePaints, true);
    std::printf(
        "\nThe box's own work, what holds from one machine to the next: a paint less the floor "
        "timed in the same round, and the sum of the step table's steps. Against the same look "
        "painted other ways, each checked pixel for pixel against the box at the same "
        "place:\n\n");
    std::vector<Row> ownWork = report.paints.ownWork;
    ownWork.insert(ownWork.end(), report.peers.ownWork.begin(), report.peers.ownWork.end());
    PrintRows(ownWork, false);
    std::printf("\nThe erase, start-up and memory:\n\n");
    PrintRows(report.rows, false);
    std::printf("\nWhole paints against the same look painted other ways:\n\n");
    PrintRows(report.peers.wholePaints, true);
    std::printf("\nHow the cost grows, each as a ratio to its own 1x case:\n\n");
    PrintGrowth(report.peers.growth);
    std::printf(
        "\nThe paint step by step, us a paint (medians of the rounds). The box's way is "
        "the box's paint written again with a clock between its steps, checked like "
        "the peers:\n\n");
    PrintSteps(report.peers.steps);
    std::fflush(stdout);
}

// The buffered paint's per-thread set-up, for as long as the bench runs.
class CBufferedPaintInit {
public:
    CBufferedPaintInit() : m_bInit(SUCCEEDED(::BufferedPaintInit())) {}
    ~CBufferedPaintInit() {
        if (m_bInit) {
            ::BufferedPaintUnInit();
        }
    }
    CBufferedPaintInit(const CBufferedPaintInit&) = delete;
    CBufferedPaintInit& operator=(const CBufferedPaintInit&) = delete;

private:
    bool m_bInit;
};

}  // namespace

int main() {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    theApp.m_hInstance = hInstance;
    CBufferedPaintInit bufferedPaint;

    CBenchDialog dlg;
    dlg.DoModal();
    Report report = std::move(dlg.m_report);
    for (Row& row : MeasureStartUp()) {
        report.rows.push_back(row);
    }
    PrintReport(report);
    return 0;
}
