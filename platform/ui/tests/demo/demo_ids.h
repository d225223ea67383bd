// Resource ids of the framework demo, shared by its resource script and its code.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_DEMO_ABOUT 100
#define IDS_ABOUT 101
#define IDD_DEMO 102
#define IDR_MAINFRAME 128
#define IDD_DEMO_LIST 129
#define IDC_NAME 1000
#define IDC_MEMO 1001
#define IDC_FOLDER 1002
#define IDC_PICK_FOLDER 1003
#define IDC_OPEN_FILE 1004
#define IDC_SAY_HELLO 1005
#define IDC_SHOW_ERROR 1006
#define IDC_SHOW_LIST 1007
#define IDC_TOGGLE 1008
#define IDC_TOGGLED 1009
#define IDC_STATUS 1010
#define IDC_FILE_LIST 1011
