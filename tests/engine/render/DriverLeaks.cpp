// Mesa's software GL driver keeps a little memory from its shader compiler until the process ends,
// which LeakSanitizer reports in sanitizer builds. It is the driver's, not ours: leaks whose
// allocation happened inside the driver are not reported for this test program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\n";
}
