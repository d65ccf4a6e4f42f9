#pragma once
// KeysSource: the C++ source of localisation/Keys.h, the `Keys` enumeration and the names of its
// enumerators, written from the keys of a text table in table order. UTF-8 with a byte-order mark.

#include "platform/base/Result.h"

#include <string>
#include <vector>

class KeysSource {
  public:
    // `tableName` names the table in the file's comment and in errors; every key must be a C++ name.
    static Result<std::string> Build(const std::vector<std::string>& keys, const std::string& tableName);
};
