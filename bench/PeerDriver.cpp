// The driver of the peers: it sets up the box and the peers of every case at the real box's
// place (each peer checked pixel for pixel against the box first), times every window of every
// case in one interleaving, and hands the times to the figures' rows (PeerCases.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "BenchWindow.h"
#include "Figures.h"
#include "PeerCases.h"
#include "PeerCheck.h"
#include "outside/Window.h"
#include "resource.h"

// A kind the case lacks gives peers.size(), one past the last. The index serves peerWindows,
// differences and stepRounds as well, since MeasurePeers fills them in the order of peers.
size_t PeerIndex(const Case& c, PeerKind kind) {
    return static_cast<size_t>(std::find(c.peers.begin(), c.peers.end(), kind) - c.peers.begin());
}

namespace {

// The caption series' longest caption, in repeats of the dialog's: longer than the 127 letters
// a first read of the caption takes.
constexpr int kLongCaption = 6;

Case MakeCase(std::string name, int cx, int cy, int nCaption, std::vector<PeerKind> peers) {
    Case c;
    c.name = std::move(name);
    c.cx = cx;
    c.cy = cy;
    c.nCaption = nCaption;
    c.peers = std::move(peers);
    return c;
}

std::unique_ptr<CCustomGroupBox> MakeBox(HWND hDlg, const CRect& rc, const std::string& caption,
                                         HFONT hFont, int nID) {
    auto pBox = std::make_unique<CCustomGroupBox>();
    pBox->SubclassWindow(CreateGroupBox(hDlg, rc, caption.c_str(), hFont, nID));
    return pBox;
}

int CaptionWidth(HWND hDlg, HFONT hFont, const std::string& caption) {
    CDC dc(::GetDC(hDlg));
    CRect rc;
    {
        auto fontSelected = dc.SelectObject(CFontHandle(hFont));
        // DT_CALCRECT only fits rc to the text and draws nothing; the braces end the font's
        // selection before the DC is released.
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

}  // namespace

PeerReport MeasurePeers(HWND hDlg) {
    HWND hRealBox = ::GetDlgItem(hDlg, IDC_CUSTOM_GROUP);
    const CRect rcBox(ClientRectInParent(hDlg, hRealBox));
    const int cx = rcBox.Width();
    const int cy = rcBox.Height();
    char szCaption[128] = {};
    ::GetWindowTextA(hRealBox, szCaption, sizeof szCaption);
    const std::string caption = szCaption;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hDlg, WM_GETFONT, 0, 0));

    // The caption series needs a box that holds its longest caption; 16 times the area is twice
    // the width and eight times the height, as four times each way is wider than the desktop.
    const int cxWide = std::max(2 * cx, 2 * static_cast<int>(rcBox.left) +
                                            kLongCaption * CaptionWidth(hDlg, hFont, caption) + 4);
    std::vector<Case> cases;
    cases.push_back(MakeCase("1x area", cx, cy, 1,
                             {PeerKind::kCaptionSurface, PeerKind::kDoubleBuffered,
                              PeerKind::kBufferedPaint, PeerKind::kDirect}));
    cases.push_back(MakeCase("4x area", 2 * cx, 2 * cy, 1,
                             {PeerKind::kDoubleBuffered, PeerKind::kBufferedPaint}));
    cases.push_back(
        MakeCase("16x area", 2 * cx, 8 * cy, 1,
                 {PeerKind::kCaptionSurface, PeerKind::kDoubleBuffered, PeerKind::kBufferedPaint}));
    for (int n : {1, 2, kLongCaption}) {
        cases.push_back(MakeCase(std::to_string(n) + "x caption", cxWide, 2 * cy, n,
                                 {PeerKind::kDoubleBuffered}));
    }
    for (size_t ic = kAreaSeries; ic < kAreaSeries + kSeriesLength; ++ic) {
        cases[ic].bFloor = true;
    }
    for (size_t ic : kLimitCases) {
        cases[ic].bLimit = true;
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
            c.pBoxFloor = std::make_unique<CBoxFloor>(hDlg, rc, text.c_str(), hFont, nID++);
            c.pFloor = std::make_unique<CBenchWindow>(hDlg, rc, text.c_str(), hFont);
        }
        for (PeerKind kind : c.peers) {
            c.peerWindows.push_back(std::make_unique<CPeer>(kind, hDlg, rc, text.c_str(), hFont));
            const CPeer& peer = *c.peerWindows.back();
            c.differences.push_back(
                CheckLook(hDlg, stage, c.hBox, peer.Handle(), peer.PaintsWholeWindow()));
        }
        if (c.bLimit) {
            c.pLimit = std::make_unique<CLimitBox>(hDlg, rc, text.c_str(), hFont);
            c.limitDifference = CheckLook(hDlg, stage, c.hBox, c.pLimit->Handle(), false);
            c.system.reset(CreateGroupBox(hDlg, rc, text.c_str(), hFont, nID++));
            c.pBoxClock = std::make_unique<CPaintClock>(c.hBox);
            c.pLimitClock = std::make_unique<CPaintClock>(c.pLimit->Handle());
            c.pSystemClock = std::make_unique<CPaintClock>(c.system.get());
        }
    }

    // Every window of every case in one interleaving, so that ratios across sizes and
    // captions pair rounds as well. The peers of the cases with bSteps are timed a second
    // time with their steps on the clock. A window with a clock inside its paint has it running
    // through its rounds.
    std::vector<std::function<double()>> variants;
    auto timed = [&](HWND hWnd, CPaintClock* pClock = nullptr) {
        variants.push_back([&stage, hWnd, pClock] {
            stage.Show(hWnd);
            if (pClock != nullptr) {
                pClock->StartRound();
            }
            double t = TimePaints(hWnd, kPaintsPerRound);
            if (pClock != nullptr) {
                pClock->EndRound();
            }
            return t;
        });
        return variants.size() - 1;
    };
    for (Case& c : cases) {
        c.iBoxTimes = timed(c.hBox, c.pBoxClock.get());
        if (c.bLimit) {
            c.iLimitTimes = timed(c.pLimit->Handle(), c.pLimitClock.get());
            c.iSystemTimes = timed(c.system.get(), c.pSystemClock.get());
        }
        if (c.bFloor) {
            c.iBoxFloorTimes = timed(c.pBoxFloor->Handle());
            c.iFloorTimes = timed(c.pFloor->Handle());
        }
        for (auto& pPeer : c.peerWindows) {
            c.iPeerTimes.push_back(
                pPeer->Kind() == PeerKind::kCaptionSurface ? SIZE_MAX : timed(pPeer->Handle()));
        }
    }
    for (size_t ic : kVerdictCases) {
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
    report.wholePaints = PeerPaintRows(cases, times);
    report.limit = LimitRows(cases, times);
    report.groups = GroupColumns(cases);
    report.ownWork = PeerOwnWorkRows(cases, times);
    report.growth = GrowthRows(cases, times);
    report.steps = StepColumns(cases, times);

    for (HWND h : hidden) {
        ::ShowWindow(h, SW_SHOWNA);
    }
    return report;
}
