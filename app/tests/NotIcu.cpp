// A library under ICU's file name that is not ICU (as one of another major version is not the one
// the app was built against): the program's runs with it in LD_LIBRARY_PATH have no ICU.
extern "C" int am_not_icu() {
    return 0;
}
