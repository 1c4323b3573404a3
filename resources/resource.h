// Every numeric id of the program's resources and windows. Plain #defines, as a resource compiler
// reads them.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_UPLOAD_DIALOG 102

// Strings.
#define IDS_ABOUTBOX 101

// The system-menu command of the About item.
#define IDM_ABOUTBOX 0x0010

// The application icon.
#define IDR_MAINFRAME 128

// Bitmaps.
#define IDB_PANEL 135
#define IDB_BOOST_UP 136
#define IDB_BOOST_DOWN 137
#define IDB_EDIT_DOWN 138
#define IDB_EDIT_UP 139
#define IDB_LED 140
#define IDB_LCD_SENDING 141
#define IDB_LCD_BURNING 142
#define IDB_LCD_DONE 143
#define IDB_LCD_IDLE 144
// A bitmap's drawing at twice the size, for scaled displays, is the Windows resource at its id
// plus this.
#define LARGE_BITMAP_ID_OFFSET 0x4000

// Controls of the main window.
#define IDC_EXIT_BUTTON 1001
#define IDC_START_BUTTON 1002
#define IDC_PROGRESS 1003
// The twenty dots of the running light, by position; the last is not 1024, which the sending
// image has.
#define IDC_LED_0 1005
#define IDC_LED_1 1006
#define IDC_LED_2 1007
#define IDC_LED_3 1008
#define IDC_LED_4 1009
#define IDC_LED_5 1010
#define IDC_LED_6 1011
#define IDC_LED_7 1012
#define IDC_LED_8 1013
#define IDC_LED_9 1014
#define IDC_LED_10 1015
#define IDC_LED_11 1016
#define IDC_LED_12 1017
#define IDC_LED_13 1018
#define IDC_LED_14 1019
#define IDC_LED_15 1020
#define IDC_LED_16 1021
#define IDC_LED_17 1022
#define IDC_LED_18 1023
#define IDC_LED_19 1026
#define IDC_LCD_SENDING 1024
#define IDC_LCD_BURNING 1025
#define IDC_LCD_DONE 1027
#define IDC_LCD_IDLE 1028
#define IDC_PANEL_PICTURE 1029

// Context help id of the picture: 0x80000000 + (dialog id << 16) + control id.
#define HIDC_PANEL_PICTURE 0x80660405
