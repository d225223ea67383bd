// Resource ids of Tesslin, shared by the resource script and the code.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TESSLIN_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_NEW_FILE_LIST 129
#define IDC_TEXT_BEFORE 1000
#define IDC_PROGRAM_ADDRESS 1001
#define IDC_TEXT_AFTER 1002
#define IDC_RETURN_CODE 1003
#define IDC_END_CODE 1004
#define IDC_NEW_FILE_LIST 1004
