#pragma once
// The peak of live heap bytes while a HeapWatch lives, where the build can tell (the sanitizer
// allocator keeps the count); elsewhere Available() is false and Peak() is 0.
#include <cstddef>

namespace robustness {

class HeapWatch {
public:
    HeapWatch();
    ~HeapWatch();
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    static bool Available();
    std::size_t Peak() const;  // bytes above the level at construction

private:
    std::size_t start_ = 0;
};

}  // namespace robustness
