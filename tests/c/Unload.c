/* velmora.dll loaded and freed while the program goes on, twice: its functions found by their
 * plain names, a box on a thread that outlives the library, and the class gone with the library
 * and back with it. A library that left its class or its threads' callbacks behind pointing into
 * freed code fails a check here or crashes the program. Exit code: the count of failed checks. */
#include <windows.h>

#include <stdio.h>

#include <velmora/velmora.h>

#include "Check.h"

typedef BOOL(VELMORA_CALL* PFNREGISTER)(void);

typedef struct {
    HANDLE hMade;  /* set once the thread has made and destroyed its box */
    HANDLE hFreed; /* set once the library is gone */
    BOOL bMade;
} Worker;

/* Makes a box on a thread of its own, so that the thread holds the library's state for it, and
 * ends only after the library is freed. */
static DWORD WINAPI WorkerProc(void* pv) {
    Worker* pWorker = pv;
    HWND hBox = CreateWindowExW(0, VELMORA_GROUPBOX_CLASSW, L"Worker", WS_POPUP, 0, 0, 100, 50,
                                NULL, NULL, GetModuleHandleW(NULL), NULL);
    pWorker->bMade = hBox != NULL;
    DestroyWindow(hBox);
    SetEvent(pWorker->hMade);
    WaitForSingleObject(pWorker->hFreed, INFINITE);
    return 0;
}

static void LoadUseFree(int nRound) {
    HMODULE hLibrary = LoadLibraryW(L"velmora.dll");
    CHECK(hLibrary != NULL, "the library loads");
    if (hLibrary == NULL) {
        return;
    }
    static const char* const kNames[] = {"VelmoraGroupBox_Register", "VelmoraGroupBox_Attach",
                                         "VelmoraTile_Fill"};
    for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
        if (GetProcAddress(hLibrary, kNames[i]) == NULL) {
            ++g_nFailed;
            printf("FAILED round %d: no export named %s\n", nRound, kNames[i]);
        }
    }
    PFNREGISTER pfnRegister =
        (PFNREGISTER)(void (*)(void))GetProcAddress(hLibrary, "VelmoraGroupBox_Register");
    CHECK(pfnRegister != NULL && pfnRegister(), "the class is registered");

    Worker worker = {CreateEventW(NULL, TRUE, FALSE, NULL), CreateEventW(NULL, TRUE, FALSE, NULL),
                     FALSE};
    HANDLE hThread = CreateThread(NULL, 0, WorkerProc, &worker, 0, NULL);
    WaitForSingleObject(worker.hMade, INFINITE);
    CHECK(worker.bMade, "a box on another thread");

    FreeLibrary(hLibrary);
    CHECK(GetModuleHandleW(L"velmora.dll") == NULL, "the library is gone");
    WNDCLASSEXW wc = {sizeof wc, 0, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL};
    CHECK(!GetClassInfoExW(NULL, VELMORA_GROUPBOX_CLASSW, &wc), "the class goes with the library");
    /* The thread ends after the library is gone. */
    SetEvent(worker.hFreed);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    CloseHandle(worker.hMade);
    CloseHandle(worker.hFreed);
}

int main(void) {
    LoadUseFree(1);
    LoadUseFree(2);
    return Verdict();
}
