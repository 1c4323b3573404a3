/*
 * Looks up resources by id across the registered modules, under one mutex. Modules are searched in
 * the order they were added, so the earliest match wins. The list holds pointers, not copies, and
 * lookups hand out pointers to module data, so a module must outlive both its registration and the
 * use of its results.
 */
#include "Resources.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex g_modulesMutex;
std::vector<const framework::ResourceModule*> g_modules;

template <typename Entry>
const Entry* EntryAddress(const Entry& entry) { return &entry; }
// The dialog table holds pointers while the other tables hold the entries themselves. This
// overload passes a pointer through, so FindById gets an entry's address either way.
const framework::DialogTemplate* EntryAddress(const framework::DialogTemplate* entry) { return entry; }

// The first entry with `id` in the modules' `table`, in the order the modules were added.
template <typename Entry>
auto FindById(std::span<Entry> framework::ResourceModule::*table, UINT id)
{
    std::lock_guard lock(g_modulesMutex);
    for (const framework::ResourceModule* module : g_modules) {
        for (const auto& entry : module->*table) {
            const auto* found = EntryAddress(entry);
            if (found->id == id)
                return found;
        }
    }
    // A null of the same pointer type as `found`, since a deduced return type must agree across
    // the returns.
    return decltype(EntryAddress(std::declval<Entry&>())){};
}

}  // namespace

namespace framework {

void AddResourceModule(const ResourceModule& module)
{
    std::lock_guard lock(g_modulesMutex);
    // Modules are compared by address, so two separate modules with equal contents are both kept.
    if (std::find(g_modules.begin(), g_modules.end(), &module) == g_modules.end())
        g_modules.push_back(&module);
}

void RemoveResourceModule(const ResourceModule& module)
{
    std::lock_guard lock(g_modulesMutex);
    std::erase(g_modules, &module);
}

const DialogTemplate* FindDialogTemplate(UINT id) { return FindById(&ResourceModule::dialogs, id); }

LPCTSTR FindString(UINT id)
{
    const StringResource* entry = FindById(&ResourceModule::strings, id);
    return entry ? entry->text : nullptr;
}

const BitmapResource* FindBitmap(UINT id) { return FindById(&ResourceModule::bitmaps, id); }

const IconResource* FindIcon(UINT id) { return FindById(&ResourceModule::icons, id); }

const VersionInfo* FindVersionInfo()
{
    std::lock_guard lock(g_modulesMutex);
    for (const ResourceModule* module : g_modules) {
        // A module without a version block is passed over rather than ending the search.
        if (module->version)
            return module->version;
    }
    return nullptr;
}

}  // namespace framework
