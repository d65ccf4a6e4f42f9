#pragma once
// The built-in resources and fonts, one set for the whole test program: the text table keeps the
// loader it was given, so every scene test in the program must share this one store.

#include "localisation/Local.h"
#include "platform/files/ResourceStore.h"
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

inline ResourceStore& BuiltIn() {
    static ResourceStore store = [] {
        Result<ResourceStore> opened = ResourceStore::Open(AM_BUILT_IN_RESOURCES);
        EXPECT_TRUE(opened.ok()) << opened.error();
        Local::UseSources({[](const std::string& path) { return BuiltIn().LoadText(path); }, "English"});
        return std::move(*opened);
    }();
    return store;
}

inline FontLibrary& Fonts() {
    static FontLibrary fonts;
    return fonts;
}
