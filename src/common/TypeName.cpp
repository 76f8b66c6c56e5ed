/*
 * Turns type_info into readable names: Full demangles, and Short passes that result through
 * StripScope.
 */
#include "common/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace TovrelGames::Utils {

std::string TypeName::Full(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with
    // std::free. If demangling fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string TypeName::Short(const std::type_info& type)
{
    return StripScope(Full(type));
}

std::string TypeName::StripScope(const std::string& name)
{
    // Template arguments may hold scopes of their own; only the outer name counts.
    std::string outer = name.substr(0, name.find('<'));
    size_t colons = outer.rfind("::");
    size_t dot = outer.rfind('.');
    size_t cut = std::string::npos;
    if (colons != std::string::npos) cut = colons + 2;
    if (dot != std::string::npos && (cut == std::string::npos || dot + 1 > cut)) cut = dot + 1;
    // The cut is found in the outer name but applied to the full one, so "ns::Box<a::B>" becomes
    // "Box<a::B>".
    return cut == std::string::npos ? name : name.substr(cut);
}

}  // namespace TovrelGames::Utils
