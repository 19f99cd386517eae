// Entry point shared by every test executable.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>

// A test program that defines this (returning true) ends with _exit once its tests ran,
// skipping what runs at exit: the window tests, whose leak check at exit now and then crashes
// in the sanitizer's own tracer while the software renderer's threads wind down.
extern "C" bool RedlineTestsSkipExitChecks() __attribute__((weak));

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (RedlineTestsSkipExitChecks && RedlineTestsSkipExitChecks()) {
        std::fflush(nullptr);
        _exit(result);
    }
    return result;
}
