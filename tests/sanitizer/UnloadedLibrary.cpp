// Loads the library of KeptTable.cpp, has it keep its table ("keep") or lose one ("lose"), and
// unloads it, all before the leak check that runs when the process ends.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "keep") != 0 && std::strcmp(argv[1], "lose") != 0)) {
        std::fprintf(stderr, "usage: %s keep|lose\n", argv[0]);
        return 2;
    }
    void* library = dlopen(TAVRENE_KEPT_TABLE_LIBRARY, RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const char* step = std::strcmp(argv[1], "keep") == 0 ? "KeepTable" : "LoseTable";
    auto* function = reinterpret_cast<void (*)()>(dlsym(library, step));
    if (function == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    function();
    dlclose(library);
    return 0;
}
