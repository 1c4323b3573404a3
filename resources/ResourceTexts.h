// The texts of the program's string table and version block, read by both the C++ tables and the
// Windows resource script: plain #defines of literals, as a resource compiler reads them.
#pragma once

#include "OstrelVersion.h"

// The string table.
#define TEXT_ABOUT_MENU_ITEM "&About OstrelUploadUtil..."
#define TEXT_APP_TITLE "OstrelUploadUtil"
// The id the framework looks the application's title up by (checked against it in C++).
#define APP_TITLE_STRING_ID 0xE000

// The version block's strings.
#define RESOURCE_QUOTE_LIST_(...) #__VA_ARGS__
#define RESOURCE_QUOTE_LIST(...) RESOURCE_QUOTE_LIST_(__VA_ARGS__)
#define VERSION_TEXT RESOURCE_QUOTE_LIST(OSTREL_VERSION_MAJOR, OSTREL_VERSION_MINOR, OSTREL_VERSION_PATCH, OSTREL_VERSION_TWEAK)
#define VERSION_COMPANY_NAME ""
#define VERSION_FILE_DESCRIPTION "OstrelUploadUtil MFC Application"
#define VERSION_INTERNAL_NAME "OstrelUploadUtil"
#define VERSION_LEGAL_TRADEMARKS ""
#define VERSION_ORIGINAL_FILENAME "OstrelUploadUtil.EXE"
#define VERSION_PRODUCT_NAME "OstrelUploadUtil Application"

// US English, Unicode: the string block is named after both, in hex.
#define VERSION_LANGUAGE_DIGITS 0409
#define VERSION_CODE_PAGE_DIGITS 04B0

#define RESOURCE_HEX_(digits) 0x##digits
#define RESOURCE_HEX(digits) RESOURCE_HEX_(digits)
#define RESOURCE_QUOTE_(token) #token
#define RESOURCE_QUOTE_JOINED_(first, second) RESOURCE_QUOTE_(first##second)
#define RESOURCE_QUOTE_JOINED(first, second) RESOURCE_QUOTE_JOINED_(first, second)

#define VERSION_LANGUAGE RESOURCE_HEX(VERSION_LANGUAGE_DIGITS)
#define VERSION_CODE_PAGE RESOURCE_HEX(VERSION_CODE_PAGE_DIGITS)
#define VERSION_STRING_BLOCK RESOURCE_QUOTE_JOINED(VERSION_LANGUAGE_DIGITS, VERSION_CODE_PAGE_DIGITS)
