// A program without our hardening: it loads each DLL named on its command line with the
// default search order, which looks in the program's own folder first. The planted-DLL test runs
// it to show that a planted DLL, once loaded, does leave its marker.
#include <windows.h>

int main(int argc, char** argv) {
    int missing = 0;
    for (int i = 1; i < argc; ++i) {
        if (LoadLibraryA(argv[i]) == nullptr) ++missing;
    }
    return missing;
}
