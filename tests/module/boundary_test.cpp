/*
 * Loads a shared library at run time, calls its one looked-up entry through a copied pointer, and
 * checks that the names behind it cannot be looked up from outside.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "boundary_library_path.h"
#include "expected_description.h"

namespace {

TEST(LibraryBoundary, EntryUsesTheModuleWhoseSymbolsStayHidden) {
    const std::unique_ptr<void, int (*)(void *)> loaded(
        dlopen(boundary_library_path, RTLD_NOW | RTLD_LOCAL), dlclose);
    void *library = loaded.get();
    ASSERT_NE(library, nullptr) << dlerror();  // NOLINT(concurrency-mt-unsafe): one thread here

    void *entry = dlsym(library, "zorv_boundary_entry");
    ASSERT_NE(entry, nullptr) << "without the entry, the hidden checks below prove nothing";
    int (*call_entry)() = nullptr;
    static_assert(sizeof call_entry == sizeof entry, "function and object pointers differ");
    std::memcpy(&call_entry, &entry, sizeof entry);
    EXPECT_EQ(call_entry(), static_cast<int>(std::strlen(kExpectedDescription)))
        << kExpectedDescriptionKept;

    // A dlsym on a handle also searches the library's dependencies, so null means none of them
    // exports the name either. That is why __assert13 joins the list only under its condition.
    for (const char *name : {
             "_zorv_get_cpu_features", "_zorv_get_cpu_string"
#if ZORV_STAND_IN_ASSERT13
                 ,
                 "__assert13"
#endif
         }) {
        EXPECT_EQ(dlsym(library, name), nullptr) << name << " is visible outside the library";
    }
}

}  // namespace
