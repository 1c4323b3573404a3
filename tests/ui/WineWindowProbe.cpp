// A look at another program's windows from inside Wine, for the window test under Xvfb:
//   WineWindowProbe client TITLE   prints the client area of the window TITLE: left top width height
//   WineWindowProbe text TITLE     prints the texts of its static controls, one a line
//   WineWindowProbe buttons TITLE  prints the texts of its buttons, one a line: the names Windows'
//                                  accessibility gives them
//   WineWindowProbe focus TITLE    prints the text of the control of its thread with the focus
//   WineWindowProbe press TITLE    presses its first push button
//   WineWindowProbe close TITLE    asks it to close, as its close box does
// Exits with 1 when there is no such window.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT TEXT_TIMEOUT_MS = 2000;
constexpr int TEXT_LIMIT = 1024;

std::vector<HWND> ChildrenOfClass(HWND window, const char* windowClass)
{
    struct Search {
        const char* windowClass;
        std::vector<HWND> found;
    } search{windowClass, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            auto* search = reinterpret_cast<Search*>(context);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, search->windowClass) == 0)
                search->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string TextOf(HWND window)
{
    std::string text(TEXT_LIMIT, '\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        TEXT_TIMEOUT_MS, &length);
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: WineWindowProbe client|text|buttons|focus|press|close TITLE\n");
        return 2;
    }
    const std::string command = argv[1];
    HWND window = FindWindowA(nullptr, argv[2]);
    if (!window || !IsWindowVisible(window))
        return 1;
    if (command == "client") {
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    } else if (command == "text" || command == "buttons") {
        for (HWND child : ChildrenOfClass(window, command == "text" ? "Static" : "Button"))
            std::printf("%s\n", TextOf(child).c_str());
    } else if (command == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
            return 1;
        std::printf("%s\n", TextOf(info.hwndFocus).c_str());
    } else if (command == "press") {
        const std::vector<HWND> buttons = ChildrenOfClass(window, "Button");
        if (buttons.empty())
            return 1;
        PostMessageA(buttons.front(), BM_CLICK, 0, 0);
    } else if (command == "close") {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
