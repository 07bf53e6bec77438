// The tests run inside the program's own framework: the application object exists, the
// resources are this executable's, and windows go through the framework's procedure.
#include <gtest/gtest.h>

#include "app/DemoApp.h"

int main(int argc, char** argv) {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    AfxSetInstanceHandle(hInstance);
    theApp.m_hInstance = hInstance;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
