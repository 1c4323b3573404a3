/*
 * Turns a framework dialog template into the byte stream Windows reads for an extended dialog. The
 * builder pushes the header, the optional font and then each item through a Writer, which appends
 * to one byte vector. Fields carry no names or offsets, so the order and width of the calls are
 * the format itself. Alignment counts from the start of that vector, and Take hands the bytes over
 * in DWORD storage.
 */
#include "DialogTemplateEx.h"

#include "WindowConstants.h"

#include <cstring>

namespace framework::win32 {

namespace {

constexpr WORD TEMPLATE_VERSION = 1;
constexpr WORD EXTENDED_SIGNATURE = 0xFFFF;
constexpr WORD ORDINAL_MARK = 0xFFFF;
constexpr WORD NO_RESOURCE = 0;

// Appends little-endian fields; aligns to DWORDs where the layout asks for it.
class Writer {
public:
    void Word(WORD value) { Bytes(&value, sizeof value); }
    void Dword(DWORD value) { Bytes(&value, sizeof value); }
    void Short(SHORT value) { Bytes(&value, sizeof value); }
    void Byte(BYTE value) { Bytes(&value, sizeof value); }
    // The mark tells the reader that a number follows where a string could have stood.
    void Ordinal(WORD value)
    {
        Word(ORDINAL_MARK);
        Word(value);
    }
    // UTF-8 in, UTF-16 with a terminating zero out; an invalid byte becomes U+FFFD.
    void Text(LPCTSTR text);
    void AlignToDword()
    {
        // 26 bytes get two zeros to reach 28; a size already divisible by four gets none.
        while (m_bytes.size() % sizeof(DWORD))
            m_bytes.push_back(0);
    }
    TemplateBytes Take()
    {
        AlignToDword();
        // The padding above makes this division exact, so the copy below fills the words without
        // running over.
        TemplateBytes words(m_bytes.size() / sizeof(std::uint32_t));
        std::memcpy(words.data(), m_bytes.data(), m_bytes.size());
        return words;
    }

private:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    std::vector<std::uint8_t> m_bytes;
};

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t FIRST_SUPPLEMENTARY = 0x10000;
constexpr char32_t HIGH_SURROGATE = 0xD800;
constexpr char32_t LOW_SURROGATE = 0xDC00;
constexpr int SURROGATE_BITS = 10;
constexpr char32_t SURROGATE_MASK = 0x3FF;

// One code point from `text`, advancing it.
char32_t NextCodePoint(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    // Minus one stands for a byte that cannot start a sequence: a stray continuation byte, or 0xF8
    // and up.
    int continuation = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (continuation < 0)
        return REPLACEMENT_CHARACTER;
    // The mask keeps the lead's payload bits. For E2 82 AC it leaves 2, and the loop makes 0x82
    // and then 0x20AC of it.
    char32_t code = continuation == 0 ? lead : lead & (0x3F >> continuation);
    for (; continuation > 0; --continuation) {
        // The terminating zero fails this test too, so a sequence cut short never reads past the
        // end. The offending byte is not consumed and is decoded afresh by the next call.
        if ((*text & 0xC0) != 0x80)
            return REPLACEMENT_CHARACTER;
        code = code << 6 | (*text++ & 0x3F);
    }
    return code;
}

void Writer::Text(LPCTSTR text)
{
    // A null text is written as an empty string, which is the terminator alone.
    for (auto* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p;) {
        const char32_t code = NextCodePoint(p);
        if (code < FIRST_SUPPLEMENTARY) {
            Word(static_cast<WORD>(code));
        } else {
            // U+1F600 leaves an offset of 0xF600, written as the pair D83D DE00.
            const char32_t offset = code - FIRST_SUPPLEMENTARY;
            Word(static_cast<WORD>(HIGH_SURROGATE + (offset >> SURROGATE_BITS)));
            Word(static_cast<WORD>(LOW_SURROGATE + (offset & SURROGATE_MASK)));
        }
    }
    Word(0);
}

WORD ClassOrdinal(ControlClass windowClass)
{
    return windowClass == ControlClass::Button ? BUTTON_CLASS_ORDINAL : STATIC_CLASS_ORDINAL;
}

}  // namespace

TemplateBytes BuildDialogTemplateEx(const DialogTemplate& dialog)
{
    Writer out;
    out.Word(TEMPLATE_VERSION);
    out.Word(EXTENDED_SIGNATURE);
    out.Dword(dialog.helpId);
    out.Dword(dialog.exStyle);
    out.Dword(dialog.style & ~WS_VISIBLE);
    // The reader takes this many items, so it must match the loop below.
    out.Word(static_cast<WORD>(dialog.items.size()));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.cx);
    out.Short(dialog.cy);
    out.Word(NO_RESOURCE);  // menu
    out.Word(NO_RESOURCE);  // window class: the dialog class
    out.Text(dialog.caption);
    // The font fields belong in the stream only with this style; without it they would be read as
    // the start of the items.
    if (dialog.style & DS_SETFONT) {
        out.Word(dialog.font.pointSize);
        out.Word(dialog.font.weight);
        out.Byte(dialog.font.italic ? 1 : 0);
        out.Byte(dialog.font.charset);
        out.Text(dialog.font.face);
    }
    for (const DialogItemTemplate& item : dialog.items) {
        // The strings before an item vary in length, so each item has to find its DWORD boundary
        // again.
        out.AlignToDword();
        out.Dword(item.helpId);
        out.Dword(item.exStyle);
        out.Dword(item.style | WS_CHILD);
        out.Short(item.x);
        out.Short(item.y);
        out.Short(item.cx);
        out.Short(item.cy);
        out.Dword(static_cast<DWORD>(item.id));
        out.Ordinal(ClassOrdinal(item.windowClass));
        // Text wins when an item has both; an item with neither gets an empty string.
        if (item.text || !item.image)
            out.Text(item.text);
        else
            out.Ordinal(static_cast<WORD>(item.image));
        out.Word(0);  // no creation data
    }
    return out.Take();
}

}  // namespace framework::win32
