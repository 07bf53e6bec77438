// The entry of the program's executable; the tests have their own.
#include <velmora/WinApp.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    return AfxWinMain(hInstance);
}
