#pragma once
// UseEnglishTexts: the shipped English text table as the single table of a test program, given once
// and before the first text is asked for (the alerts of failed saves read their texts from it).

#include "localisation/Local.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline void UseEnglishTexts() {
    static const bool given = [] {
        Local::UseSources({[](const std::string& path) -> std::optional<std::string> {
                               std::ifstream file(std::string(AM_SOURCE_DIR) + "/content/" + path + ".xml",
                                                  std::ios::binary);
                               if (!file) {
                                   return std::nullopt;
                               }
                               std::ostringstream text;
                               text << file.rdbuf();
                               return text.str();
                           },
                           "English"});
        return true;
    }();
    static_cast<void>(given);
}
