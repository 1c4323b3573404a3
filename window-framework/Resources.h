#pragma once
// Resources by numeric id: dialog templates, strings, bitmaps, icons and the version block. A
// program's resources are data in a resource module; the framework's main() adds the program's
// own (g_ProgramResources), and tests add the modules they need.

#include "DialogTemplate.h"
#include "WinTypes.h"

#include <span>

namespace framework {

struct StringResource {
    UINT id;
    LPCTSTR text;
};

// `file` names the image inside the program's embedded files; its pixel size is recorded with it,
// since a bitmap static takes the size of its image. `largeFile` (`largeId` among Windows
// resources) is the same picture drawn at twice that size, for scaled displays.
struct BitmapResource {
    UINT id;
    LPCTSTR file;
    LONG width;
    LONG height;
    LPCTSTR largeFile;
    UINT largeId;
};

// `file` holds the icon's own images (32 x 32 and 16 x 16); `sizedImages` further sizes for the
// desktop's use.
struct IconResource {
    UINT id;
    LPCTSTR file;
    std::span<const LPCTSTR> sizedImages;
};

struct VersionString {
    LPCTSTR name;
    LPCTSTR value;
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileOS;
    DWORD fileType;
    WORD language;
    WORD codePage;
    std::span<const VersionString> strings;
};

struct ResourceModule {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
    std::span<const BitmapResource> bitmaps;
    std::span<const IconResource> icons;
    const VersionInfo* version;
};

// Lookups search the modules in the order they were added. Adding a module twice has no effect.
void AddResourceModule(const ResourceModule& module);
void RemoveResourceModule(const ResourceModule& module);

const DialogTemplate* FindDialogTemplate(UINT id);
LPCTSTR FindString(UINT id);
const BitmapResource* FindBitmap(UINT id);
const IconResource* FindIcon(UINT id);
const VersionInfo* FindVersionInfo();

// Adds a module for the lifetime of the object.
class ScopedResourceModule {
public:
    explicit ScopedResourceModule(const ResourceModule& module) : m_module(module) { AddResourceModule(module); }
    ~ScopedResourceModule() { RemoveResourceModule(m_module); }
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

private:
    const ResourceModule& m_module;
};

}  // namespace framework

// The program's own resources, defined by its resource library.
extern const framework::ResourceModule g_ProgramResources;
