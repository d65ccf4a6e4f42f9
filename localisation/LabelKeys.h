#pragma once
// The keys that the scene's label objects are named after and that code does not ask for through
// `Keys`. Every text table must hold them; add a key here when a new label object appears. A key
// added to the tables also becomes a `Keys` enumerator the next time tools/keygen runs.

#include <array>
#include <string_view>

// The consent dialog's labels.
inline constexpr std::array<std::string_view, 10> LABEL_KEYS{
    "gdpr",   "gdprtip",    "gdprtip2",  "gdprlink",     "gdpryes",
    "gdprno", "gdprbutton", "gdprchild", "gdprchildtip", "gdprchildnpa",
};
