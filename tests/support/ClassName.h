#pragma once

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

// The readable class name of an object, "lumeno::dialogs::BrightnessDialog", for failure reports.
template <class T> std::string className(const T& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// The same without its namespaces, "BrightnessDialog".
template <class T> std::string shortClassName(const T& object) {
    const std::string name = className(object);
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}
