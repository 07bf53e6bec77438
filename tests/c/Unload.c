/* velmora.dll loaded and freed while the program goes on, twice: its functions found by their
 * plain names and called through the header's pointer types, a box on a thread that outlives the
 * library, and the class gone with the library and back with it; the name taken by the program
 * first; and the first registration raced from several threads, round after round of a fresh
 * load. A library that left its class or its threads' callbacks behind pointing into freed code
 * fails a check here or crashes the program. Exit code: the count of failed checks. */
#include <windows.h>

#include <stdio.h>

#include <velmora/velmora.h>

#include "Check.h"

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

/* The library's registration, found by its plain name. */
static PFN_VELMORAGROUPBOX_REGISTER RegisterOf(HMODULE hLibrary) {
    return (PFN_VELMORAGROUPBOX_REGISTER)(void (*)(void))GetProcAddress(hLibrary,
                                                                        "VelmoraGroupBox_Register");
}

static void LoadUseFree(int nRound) {
    printf("round %d\n", nRound); /* for the failures that follow */
    HMODULE hLibrary = LoadLibraryW(L"velmora.dll");
    CHECK(hLibrary != NULL, "the library loads");
    if (hLibrary == NULL) {
        return;
    }
    /* The calls that refuse what is no box and no DC, through the header's types. */
    PFN_VELMORAGROUPBOX_ATTACH pfnAttach =
        (PFN_VELMORAGROUPBOX_ATTACH)(void (*)(void))GetProcAddress(hLibrary,
                                                                   "VelmoraGroupBox_Attach");
    PFN_VELMORATILE_FILL pfnFill =
        (PFN_VELMORATILE_FILL)(void (*)(void))GetProcAddress(hLibrary, "VelmoraTile_Fill");
    CHECK(pfnAttach != NULL && !pfnAttach(NULL), "Attach refuses no window");
    CHECK(pfnFill != NULL && !pfnFill(NULL, NULL, NULL), "Fill refuses no DC");
    PFN_VELMORAGROUPBOX_REGISTER pfnRegister = RegisterOf(hLibrary);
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

/* A class of the name that the program registered first: the library says so and leaves it,
 * and takes the name once it is free. */
static void NameTaken(void) {
    const HINSTANCE hInstance = GetModuleHandleW(NULL);
    WNDCLASSEXW wc = {
        sizeof wc, CS_GLOBALCLASS, DefWindowProcW,          0,   0, hInstance, NULL, NULL,
        NULL,      NULL,           VELMORA_GROUPBOX_CLASSW, NULL};
    CHECK(RegisterClassExW(&wc) != 0, "the program takes the class's name");
    HMODULE hLibrary = LoadLibraryW(L"velmora.dll");
    PFN_VELMORAGROUPBOX_REGISTER pfnRegister = RegisterOf(hLibrary);
    CHECK(pfnRegister != NULL && !pfnRegister(), "the name is another module's class");
    CHECK(GetClassInfoExW(hInstance, VELMORA_GROUPBOX_CLASSW, &wc) &&
              wc.lpfnWndProc == DefWindowProcW,
          "which stays the program's");
    UnregisterClassW(VELMORA_GROUPBOX_CLASSW, hInstance);
    CHECK(pfnRegister != NULL && pfnRegister(), "the name free, the library's class");
    FreeLibrary(hLibrary);
}

/* The class's first registration from several threads at once, on a fresh load of the library
 * each round: every call succeeds, and each thread's window of the class is made, and Unicode. */
enum { kRacers = 8, kRounds = 100 };

typedef struct {
    PFN_VELMORAGROUPBOX_REGISTER pfnRegister;
    HANDLE hGo;
    BOOL bRegistered;
    DWORD dwError;
    BOOL bMade;
    BOOL bUnicode;
} Racer;

static DWORD WINAPI RacerProc(void* pv) {
    Racer* pRacer = pv;
    WaitForSingleObject(pRacer->hGo, INFINITE);
    pRacer->bRegistered = pRacer->pfnRegister();
    pRacer->dwError = pRacer->bRegistered ? 0 : GetLastError();
    HWND hBox = CreateWindowExW(0, VELMORA_GROUPBOX_CLASSW, L"Racer", WS_POPUP, 0, 0, 100, 50, NULL,
                                NULL, GetModuleHandleW(NULL), NULL);
    pRacer->bMade = hBox != NULL;
    pRacer->bUnicode = hBox != NULL && IsWindowUnicode(hBox);
    DestroyWindow(hBox);
    return 0;
}

static void RegisterRace(void) {
    int nRefused = 0, nUnmade = 0, nAnsi = 0;
    DWORD dwError = 0;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        HMODULE hLibrary = LoadLibraryW(L"velmora.dll");
        if (hLibrary == NULL) {
            CHECK(hLibrary != NULL, "the library loads for the race");
            return;
        }
        Racer racers[kRacers];
        HANDLE hThreads[kRacers];
        HANDLE hGo = CreateEventW(NULL, TRUE, FALSE, NULL);
        for (int i = 0; i < kRacers; ++i) {
            Racer racer = {RegisterOf(hLibrary), hGo, FALSE, 0, FALSE, FALSE};
            racers[i] = racer;
            hThreads[i] = CreateThread(NULL, 0, RacerProc, &racers[i], 0, NULL);
        }
        SetEvent(hGo);
        WaitForMultipleObjects(kRacers, hThreads, TRUE, INFINITE);
        for (int i = 0; i < kRacers; ++i) {
            CloseHandle(hThreads[i]);
            if (!racers[i].bRegistered) {
                ++nRefused;
                dwError = racers[i].dwError;
            }
            nUnmade += !racers[i].bMade;
            nAnsi += racers[i].bMade && !racers[i].bUnicode;
        }
        CloseHandle(hGo);
        FreeLibrary(hLibrary);
    }
    if (nRefused + nUnmade + nAnsi != 0) {
        printf(
            "in %d rounds of %d threads: %d calls refused (the last with error %lu), %d windows "
            "not made, %d not Unicode\n",
            kRounds, kRacers, nRefused, (unsigned long)dwError, nUnmade, nAnsi);
    }
    CHECK(nRefused == 0, "every registration from the racing threads succeeds");
    CHECK(nUnmade == 0, "every thread makes its window of the class");
    CHECK(nAnsi == 0, "every window of the class is Unicode");
}

int main(void) {
    LoadUseFree(1);
    LoadUseFree(2);
    NameTaken();
    RegisterRace();
    return Verdict();
}
