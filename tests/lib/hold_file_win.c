/* A program that holds a file as another application would: opened without sharing, so that every
 * other open, rename or deletion of it fails with a sharing violation while it is held.
 *
 *   hold_file FILE READY MILLISECONDS   holds FILE that long
 *   hold_file FILE READY GO             holds FILE until the file GO exists (at most five minutes)
 *
 * READY is created once FILE is held. Exit status 0, or 2 when FILE cannot be held. */
#include <windows.h>

#include <stdlib.h>

static int all_digits(const char *text) {
    if (*text == '\0') return 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return 0;
    }
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 4) return 2;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 2;
    HANDLE ready = CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    if (all_digits(argv[3])) {
        Sleep((DWORD)strtoul(argv[3], NULL, 10));
    } else {
        for (int waited = 0; waited < 300000 && GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES; waited += 50) {
            Sleep(50);
        }
    }
    CloseHandle(file);
    return 0;
}
