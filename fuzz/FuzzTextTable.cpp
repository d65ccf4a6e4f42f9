// Fuzzes the text table reader. Keys come out lower case, each once, and each findable.

#include "FuzzCheck.h"
#include "localisation/TextTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    Result<TextTable> table = TextTable::Parse(xml, "fuzz/strings.xml");
    if (!table) {
        return 0;
    }
    for (const TextEntry& entry : table->Entries()) {
        FuzzCheck(TextTable::LowerKey(entry.key) == entry.key, "keys are lower case");
        const std::string* text = table->Find(entry.key);
        FuzzCheck(text == &entry.text, "every key finds its own entry, the first of its name");
    }
    return 0;
}
