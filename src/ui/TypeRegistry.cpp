/*
 * Maps type names to factories in a list searched from the front. Registering a known full name
 * replaces its factory in place, keeping its position and address.
 */
#include "ui/TypeRegistry.h"

#include <memory>
#include <vector>

#include "common/TypeName.h"

namespace {
// Entries are held by pointer so that those handed out by Find survive growth of the list, until
// Clear.
std::vector<std::unique_ptr<TypeRegistry::Entry>>& Entries()
{
    static std::vector<std::unique_ptr<TypeRegistry::Entry>> entries;
    return entries;
}
}  // namespace

void TypeRegistry::Register(const std::string& fullName, Factory addTo)
{
    for (auto& e : Entries()) {
        if (e->fullName == fullName) {
            e->addTo = std::move(addTo);
            return;
        }
    }
    Entries().push_back(
        std::make_unique<Entry>(Entry{fullName, TovrelGames::Utils::TypeName::StripScope(fullName), std::move(addTo)}));
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::string& name)
{
    if (name.empty()) return nullptr;
    for (auto& e : Entries())
        if (e->fullName == name) return e.get();
    // Among equal short names, the first registered wins.
    for (auto& e : Entries())
        if (e->shortName == name) return e.get();
    return nullptr;
}

void TypeRegistry::Clear()
{
    Entries().clear();
}
