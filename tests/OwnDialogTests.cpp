// The README's lines for a dialog of one's own, compiled as they stand there and run: the box
// on a dialog tiled with a tile of its own continues that stone.
#include <gtest/gtest.h>

#include <velmora/CustomGroupBox.h>
#include <velmora/TiledDialog.h>

#include "GroupBoxFixtures.h"
#include "support/GroupBoxModel.h"
#include "support/Modal.h"

namespace {

// The names the README's lines use, for this test's template and tile.
constexpr UINT IDB_MY_TILE = IDB_TEST_TILE_64X40;
constexpr UINT IDD_SETTINGS = IDD_TEST_OWN_DIALOG;
constexpr int IDC_SETTINGS_GROUP = IDC_TEST_OWN_GROUP;

#include "OwnDialogSnippet.inc"

class CShownSettingsDialog : public CSettingsDialog {
public:
    using CSettingsDialog::m_ctlGroup;
};

TEST(OwnDialog, TheReadmesLinesShowTheBoxOverTheirOwnTile) {
    CShownSettingsDialog dlg;
    RunModal(dlg, [&](HWND hDlg) {
        HWND hGroup = ::GetDlgItem(hDlg, IDC_TEST_OWN_GROUP);
        ASSERT_EQ(dlg.m_ctlGroup.m_hWnd, hGroup) << "bound by the data exchange";
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RECT rcDlg;
        ::GetWindowRect(hDlg, &rcDlg);
        ::ShowWindow(hGroup, SW_HIDE);
        RepaintNow(hDlg);
        const Image parent = CaptureScreen(rcDlg);
        ::ShowWindow(hGroup, SW_SHOWNA);
        RepaintNow(hDlg);
        const Image both = CaptureScreen(rcDlg);
        Scene s = SceneOf(hGroup, ::GetSysColor(COLOR_WINDOWTEXT));
        s.pParent = &parent;
        EXPECT_TRUE(MatchesModel(both, s, ExpectControl(s)));
    });
}

}  // namespace
