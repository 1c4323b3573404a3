/*
 * Wraps a std::string so that null pointers count as empty text. Format and AppendFormat share one
 * helper and differ only in whether the old text is cleared first; the operator+ forms all end in
 * the one that copies the left side and appends the right.
 */
#include "CString.h"

#include "Resources.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Measures first, then writes. With "ab" held and "123" to add, the text grows to 2 + 3 + 1 = 6
// for the terminator, then is cut to 5.
void AppendFormatted(std::string& text, LPCTSTR format, std::va_list arguments)
{
    std::va_list measure;
    // Measuring uses up a va_list, so it gets a copy and `arguments` stays fresh for the real
    // write.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return;
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data() + start, static_cast<std::size_t>(length) + 1, format, arguments);
    text.resize(start + static_cast<std::size_t>(length));
}

}  // namespace

CString::CString(LPCTSTR text) : m_text(text ? text : "") {}

// Without the test, a negative repeat would turn into a huge size.
CString::CString(char ch, int repeat) : m_text(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

CString& CString::operator=(LPCTSTR text)
{
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCTSTR text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

void CString::Format(LPCTSTR format, ...)
{
    m_text.clear();
    std::va_list arguments;
    va_start(arguments, format);
    AppendFormatted(m_text, format, arguments);
    va_end(arguments);
}

void CString::AppendFormat(LPCTSTR format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    AppendFormatted(m_text, format, arguments);
    va_end(arguments);
}

BOOL CString::LoadString(UINT id)
{
    // A missing id gives null, which the assignment turns into empty text, so the old text never
    // stays.
    const LPCTSTR text = framework::FindString(id);
    *this = text;
    return text != nullptr;
}

CString operator+(const CString& left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, LPCTSTR right) { return left + CString(right); }

CString operator+(LPCTSTR left, const CString& right) { return CString(left) + right; }

CString operator+(const CString& left, char right) { return left + CString(right); }
