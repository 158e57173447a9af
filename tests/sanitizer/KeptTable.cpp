// Test helper for the sanitizer build: a library that, as a graphics driver does with what it
// learns of the processor, keeps a table in a global for as long as it is loaded, or loses one.

#include <cstdint>
#include <cstdlib>

namespace {

unsigned* table = nullptr;
volatile std::uintptr_t hidden = 0;

} // namespace

extern "C" {

// Never freed: the library's global holds it to the end.
void KeepTable() {
    table = static_cast<unsigned*>(std::realloc(table, 32 * sizeof(unsigned)));
}

// A true leak: what remains of the pointer is nothing the leak check can follow.
void LoseTable() {
    hidden = ~reinterpret_cast<std::uintptr_t>(std::realloc(nullptr, 32 * sizeof(unsigned)));
}
}
