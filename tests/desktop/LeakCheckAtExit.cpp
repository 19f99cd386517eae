// The window tests end without LeakSanitizer's check at exit. Its tracer stops every thread to
// scan them, and while the software renderer's drawing threads wind down it now and then
// crashes ("Tracer caught signal 11") after the tests passed: in a parallel run of the window
// tests, in about one program in ten. AddressSanitizer and UBSan still check every access
// here, and the other test programs keep the leak check.
extern "C" bool RedlineTestsSkipExitChecks() {
    return true;
}
