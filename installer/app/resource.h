// Resource ids of Moravel, shared by the resource script and the code.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_MORAVEL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_TARGET_FOLDER 1000
#define IDC_SELECT_FOLDER 1001
#define IDC_NOTICE 1002
#define IDC_STATUS 1003
