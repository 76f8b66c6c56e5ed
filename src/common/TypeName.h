#pragma once
#include <string>
#include <typeinfo>

namespace TovrelGames::Utils {

// Readable C++ type names for logs and object names ("tovrel::RedManager", "RedManager").
class TypeName {
public:
    // The demangled, namespace-qualified name of `type`.
    static std::string Full(const std::type_info& type);
    // The name without its namespaces or enclosing classes.
    static std::string Short(const std::type_info& type);
    // `name` without anything up to its last "::" or ".".
    static std::string StripScope(const std::string& name);
};

}  // namespace TovrelGames::Utils
