// Resource ids of the Win32 backend's in-process tests.
#define IDD_W32_MAIN 200
#define IDD_W32_PLAIN 201
#define IDD_W32_EMPTY 202
#define IDR_W32_ICON 128
#define IDC_W32_EDIT 1000
#define IDC_W32_LIST 1001
#define IDC_W32_BUTTON 1002
