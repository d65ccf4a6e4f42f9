/*
 * Keeps integer settings in a map in memory and mirrors them to one JSON file. The constructor
 * loads the file, setters and DeleteKey change the map and mark it dirty, and Save writes the
 * whole map through the DataDirectory when it is dirty. A file that fails to read or parse leaves
 * the map empty and is renamed out of the way. Values are held as 64-bit numbers, and GetInt
 * narrows them on the way out.
 */
#include "platform/files/PreferenceStore.h"

#include "platform/base/Log.h"

#include <cassert>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Keys go into the file as JSON text, which must be valid UTF-8.
bool IsStorableKey(std::string_view key) {
    // The library's dump throws on a string that is not valid UTF-8, so a trial dump is the test.
    // Without it one bad key would make every later Serialise throw.
    try {
        (void)Json(std::string(key)).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// Checks one value of the file; returns an empty text or what is wrong with it.
std::string ValueFault(const std::string& key, const Json& value) {
    // The test is on the JSON type, not the amount: 3.0 and 1e3 are read as floating point and
    // refused, as are true and "3".
    if (!value.is_number_integer()) {
        return "the value of \"" + key + "\" is " + std::string(value.type_name()) + ", not an integer";
    }
    // Signed 64-bit numbers (times in Unix seconds); the JSON reader keeps larger ones unsigned.
    bool inRange =
        !value.is_number_unsigned() ||
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // 9223372036854775807 is accepted and 9223372036854775808 refused; get<std::int64_t> would
    // turn the latter negative.
    if (!inRange) {
        return "the value of \"" + key + "\" (" + value.dump() + ") is outside the 64-bit range";
    }
    return {};
}

} // namespace

PreferenceStore::PreferenceStore(DataDirectory directory, std::string fileName)
    : directory(std::move(directory)), fileName(std::move(fileName)) {
    // `this->` is needed: the parameters have the members' names and were moved from in the
    // initialiser list.
    Result<std::string> joined = this->directory.Join(this->fileName);
    assert(joined.ok() && "PreferenceStore needs a plain file name inside the data directory");
    path = joined ? *joined : std::string();
    Load();
}

PreferenceStore::~PreferenceStore() {
    (void)Save();
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto found = values.find(key);
    if (found == values.end() || found->second < std::numeric_limits<std::int32_t>::min() ||
        found->second > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(found->second);
}

std::int64_t PreferenceStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    SetLong(key, value);
}

void PreferenceStore::SetLong(std::string_view key, std::int64_t value) {
    auto found = values.find(key);
    if (found != values.end()) {
        // Setting the value already stored does not cause a write, while a change still pending
        // from earlier stays pending. The key needs no check here, since it passed one when it
        // entered the map.
        dirty = dirty || found->second != value;
        found->second = value;
        return;
    }
    if (!IsStorableKey(key)) {
        Log::Warning("preference key ignored: it is not valid UTF-8 text");
        return;
    }
    values.emplace(std::string(key), value);
    dirty = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
        dirty = true;
    }
}

Status PreferenceStore::Save() {
    if (!dirty) {
        return Status::Ok();
    }
    Status written = directory.WriteAllText(fileName, Serialise());
    if (!written) {
        // Logged once per run of failures: the end-of-frame hook retries every frame.
        if (!lastSaveFailed) {
            Log::Warning("cannot save the preferences: " + written.error());
        }
        lastSaveFailed = true;
        return written;
    }
    // Cleared only after a successful write, so that a failed one is tried again at the next call.
    dirty = false;
    lastSaveFailed = false;
    return Status::Ok();
}

void PreferenceStore::Load() {
    // A missing file is the normal first start: no warning, an empty map, and nothing to save
    // until a value is set.
    if (!directory.Exists(fileName)) {
        return;
    }
    Result<std::string> text = directory.ReadAllText(fileName);
    Status parsed = text ? Parse(*text) : Status(MakeError(text.error()));
    if (!parsed) {
        // Parse stores values as it goes, so the keys before the faulty one are already in the map
        // and must be dropped.
        values.clear();
        SetAside(parsed.error());
    }
}

Status PreferenceStore::Parse(const std::string& text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) { // parse_error, or out_of_range for 1e400
        return MakeError(std::string("it is not JSON: ") + error.what());
    }
    if (!root.is_object()) {
        return MakeError("its top level is " + std::string(root.type_name()) + ", not an object");
    }
    for (const auto& [key, value] : root.items()) {
        std::string fault = ValueFault(key, value);
        if (!fault.empty()) {
            return MakeError(fault);
        }
        // The conversion cannot overflow, as ValueFault has just ruled out larger numbers.
        values[key] = value.get<std::int64_t>();
    }
    return Status::Ok();
}

// Renames the unusable file to a name not yet taken, so the next save starts a fresh file.
void PreferenceStore::SetAside(const std::string& fault) {
    std::string base = fileName + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    // Move replaces its target, so a free name is needed to keep files set aside earlier. If
    // "preferences.json.corrupt-1000" is taken, "preferences.json.corrupt-1000-1" is tried next.
    for (int n = 1; directory.Exists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    Status moved = directory.Move(fileName, aside);
    std::string where = moved ? "kept it as " + aside : "could not keep it aside (" + moved.error() + ")";
    Log::Warning("preferences file " + path + " is unusable, so defaults are used: " + fault + "; " + where);
}

// The dump does not throw over a key, because each one came through IsStorableKey or the JSON
// parser, which both insist on UTF-8.
std::string PreferenceStore::Serialise() const {
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        root[key] = value;
    }
    return root.dump(2) + "\n";
}
