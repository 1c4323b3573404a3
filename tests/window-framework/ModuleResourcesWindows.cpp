#include "ModuleResources.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace module_resources {

namespace {

std::optional<std::vector<char>> VersionData()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return std::nullopt;
    const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, data.data()))
        return std::nullopt;
    return data;
}

template <class T>
const T* Query(std::vector<char>& data, const std::string& key, UINT& size)
{
    void* value = nullptr;
    size = 0;
    if (!VerQueryValueA(data.data(), key.c_str(), &value, &size))
        return nullptr;
    return static_cast<const T*>(value);
}

}  // namespace

std::optional<std::string> String(unsigned id)
{
    char text[512];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    if (length <= 0)
        return std::nullopt;
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<Size> Bitmap(unsigned id)
{
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    if (!header || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    return Size{header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
}

bool HasIconGroup(unsigned id)
{
    return FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14)) != nullptr;  // RT_GROUP_ICON
}

std::optional<FixedVersion> Version()
{
    auto data = VersionData();
    UINT size = 0;
    const auto* fixed = data ? Query<VS_FIXEDFILEINFO>(*data, "\\", size) : nullptr;
    if (!fixed || size < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return FixedVersion{{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                         LOWORD(fixed->dwFileVersionLS)},
                        {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                         HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)},
                        fixed->dwFileOS,
                        fixed->dwFileType};
}

std::optional<Translation> FirstTranslation()
{
    auto data = VersionData();
    UINT size = 0;
    const auto* translation = data ? Query<WORD>(*data, "\\VarFileInfo\\Translation", size) : nullptr;
    if (!translation || size < 2 * sizeof(WORD))
        return std::nullopt;
    return Translation{translation[0], translation[1]};
}

std::optional<std::string> VersionString(const std::string& name)
{
    const auto translation = FirstTranslation();
    auto data = VersionData();
    if (!translation || !data)
        return std::nullopt;
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04X%04X\\", translation->language, translation->codePage);
    UINT size = 0;
    const char* value = Query<char>(*data, block + name, size);
    if (!value)
        return std::nullopt;
    return std::string(value, size > 0 && value[size - 1] == '\0' ? size - 1 : size);
}

}  // namespace module_resources
