/*
 * Replaces the global operator new and delete so that requests for memory made through them are
 * counted in one variable, which bench::allocations() reads out. The throwing forms share the two
 * allocate() overloads. Freeing leaves the count alone, so a caller reads it before and after some
 * work and takes the difference.
 */
#include "allocations.hpp"

#include <cstdlib>
#include <new>

namespace {

std::size_t made = 0; // the harness runs on one thread

void *allocate(std::size_t size)
{
   ++made;
   // malloc(0) may return null, which would look like a failure here, so an empty request asks for
   // one byte.
   if (void *p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}

void *allocate(std::size_t size, std::align_val_t align)
{
   ++made;
   // The size is rounded up below: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
   const std::size_t alignment = static_cast<std::size_t>(align);
   // aligned_alloc wants a size that is a multiple of the alignment
   if (void *p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
      return p;
   throw std::bad_alloc();
}

} // namespace

namespace bench {

std::size_t allocations() { return made; }

} // namespace bench

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
   // Counted here and not through allocate(), which throws: an exception leaving a noexcept
   // function ends the program.
   ++made;
   return std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
   ++made;
   return std::malloc(size ? size : 1);
}
void *operator new(std::size_t size, std::align_val_t align) { return allocate(size, align); }
void *operator new[](std::size_t size, std::align_val_t align) { return allocate(size, align); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
