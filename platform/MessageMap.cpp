/*
 * Finds the handler for a message by searching an object's message map and then its base maps, and
 * runs the one found for a command. The first match wins, so an entry in a derived map hides the
 * same one in a base map.
 */
#include <velmora/MessageMap.h>

const afx::MsgMap* CCmdTarget::GetThisMessageMap() {
    // The root map holds just the end marker: nMessage 0 stops the entry loop in FindEntry, and
    // the null base pointer stops its walk.
    static const afx::MsgMapEntry s_entries[] = {{0, 0, 0, nullptr}};
    static const afx::MsgMap s_map = {nullptr, s_entries};
    return &s_map;
}

const afx::MsgMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const afx::MsgMapEntry* CCmdTarget::FindEntry(UINT nMessage, UINT nCode, UINT nID) const {
    for (const afx::MsgMap* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const afx::MsgMapEntry* pEntry = pMap->pEntries; pEntry->nMessage != 0; ++pEntry) {
            if (pEntry->nMessage == nMessage && pEntry->nCode == nCode && pEntry->nID == nID) {
                return pEntry;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, WPARAM wParam, LPARAM lParam) {
    const afx::MsgMapEntry* pEntry = FindEntry(WM_COMMAND, nCode, nID);
    if (pEntry == nullptr) {
        return FALSE;
    }
    // The handler's result is dropped; TRUE means that a handler was found and run.
    pEntry->pfn(this, WM_COMMAND, wParam, lParam);
    return TRUE;
}
