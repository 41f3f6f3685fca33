#pragma once

// The C++ libraries of the web build (Emscripten 3.1.6's) and of the portable
// Linux build (GCC 10's) lack C++20's make_unique_for_overwrite, which the game
// uses for memory it fills before reading. This stands in for it; those builds
// include it first in every C++ file.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <version>

#ifndef __cpp_lib_smart_ptr_for_overwrite
namespace std {
template <class T>
    requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t count) {
    // new without braces leaves the memory as it is.
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
template <class T>
    requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
} // namespace std
#endif
