// Ids of the framework tests' own dialogs.
#ifndef TEST_IDS_H
#define TEST_IDS_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDD_TEST            200
// 0xC9 is 201, so the dialog ids run from 200 to 203 without a clash.
#define IDD_TEST_OTHER_DEFAULT 0xC9
#define IDD_TEST_CHILD      202
#define IDD_TEST_NO_DEFAULT 203
#define IDS_GREETING        300

#define IDC_NAME            1000
#define IDC_NOTES           1001
#define IDC_SHOWN           1002
#define IDC_ACTION          1003
#define IDC_DISABLED        1004
#define IDC_SORTED          1005
#define IDC_LABEL           1006
#define IDC_PLAIN_LIST      1007
#define IDC_MEMO            1008
// 0x3F2 is 1010, which leaves 1009 unassigned among the control ids; a new control must avoid both
// 1010 and 1000 to 1008.
#define IDC_APPLY           0x3F2

#endif
