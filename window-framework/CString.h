#pragma once
// The framework's text: a growable string of any length, built by appending and formatting, or
// loaded from the string table by id.

#include "WinTypes.h"

#include <string>

#if defined(__GNUC__)
#define FRAMEWORK_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define FRAMEWORK_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

class CString {
public:
    CString() = default;
    // A null pointer gives the empty string.
    CString(LPCTSTR text);
    explicit CString(char ch, int repeat = 1);

    CString& operator=(LPCTSTR text);
    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }

    LPCTSTR GetString() const { return m_text.c_str(); }
    operator LPCTSTR() const { return m_text.c_str(); }

    // printf-style; the result may be of any length.
    void Format(LPCTSTR format, ...) FRAMEWORK_PRINTF_FORMAT(2, 3);
    void AppendFormat(LPCTSTR format, ...) FRAMEWORK_PRINTF_FORMAT(2, 3);

    // Replaces the text with string `id` of the string table; FALSE, leaving it empty, when
    // there is no such string.
    BOOL LoadString(UINT id);

    friend CString operator+(const CString& left, const CString& right);
    friend CString operator+(const CString& left, LPCTSTR right);
    friend CString operator+(LPCTSTR left, const CString& right);
    friend CString operator+(const CString& left, char right);
    friend bool operator==(const CString& left, const CString& right) { return left.m_text == right.m_text; }
    friend bool operator==(const CString& left, LPCTSTR right) { return left.m_text == (right ? right : ""); }

private:
    std::string m_text;
};
