#include "localisation/Local.h"

#include "localisation/KeysSource.h"
#include "localisation/LanguageTable.h"
#include "platform/base/Log.h"

#include <cassert>
#include <fstream>
#include <stdexcept>

namespace {

constexpr const char* TABLE_PREFIX = "Localization/strings-";
constexpr const char* FALLBACK_CODE = "en";
constexpr const char* KEYS_TABLE_CODE = "ru";

// The sources for the single table, given before it is made.
std::optional<LocalSources>& PendingSources() {
    static std::optional<LocalSources> sources;
    return sources;
}

Status WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        return MakeError("cannot write " + path.string());
    }
    return Status::Ok();
}

} // namespace

std::unique_ptr<Local> Local::instance;

Local::Local(LocalSources sources) : sources(std::move(sources)) {
    initLocal();
}

void Local::UseSources(LocalSources sources) {
    assert(!instance && "Local::UseSources() after the table was made: call it at start-up");
    PendingSources() = std::move(sources);
}

Local& Local::getInstance() {
    if (!instance) {
        assert(PendingSources() && "Call Local::UseSources() at start-up before the first text is asked for");
        instance = std::make_unique<Local>(PendingSources().value_or(LocalSources{}));
    }
    return *instance;
}

const std::string& Local::getText(std::string_view key) const {
    std::string lower = TextTable::LowerKey(key);
    const std::string* text = d_text.Find(lower);
    if (text == nullptr) {
        throw std::out_of_range("not found this key - " + lower);
    }
    return *text;
}

std::string Local::TextOr(Keys key, std::string_view fallback) const {
    if (const std::string* text = d_text.Find(TextTable::LowerKey(KeyName(key)))) {
        return *text;
    }
    Log::Error("not found this key - " + TextTable::LowerKey(KeyName(key)) + "; \"" + std::string(fallback) +
               "\" stands in for it");
    return std::string(fallback);
}

bool Local::HasText(std::string_view key) const {
    return d_text.Find(TextTable::LowerKey(key)) != nullptr;
}

void Local::initLocal() {
    initLocal(getSystemLanguage());
}

void Local::UseDeviceLanguage(std::string deviceLanguage) {
    sources.deviceLanguage = std::move(deviceLanguage);
    initLocal();
}

std::string Local::getSystemLanguage() const {
    return LanguageTable::CodeFor(sources.deviceLanguage);
}

void Local::initLocal(const std::string& language) {
    std::string tableCode = language;
    Result<TextTable> table = LoadTable(tableCode);
    if (!table && tableCode != FALLBACK_CODE) {
        Log::Warning(table.error() + "; using the \"" + FALLBACK_CODE + "\" table instead");
        tableCode = FALLBACK_CODE;
        table = LoadTable(tableCode);
    }
    if (!table) {
        Log::Error(table.error() + "; no texts are available");
        d_text = TextTable();
        code.clear();
        return;
    }
    Use(std::move(table).value(), tableCode);
}

Result<TextTable> Local::LoadTable(const std::string& tableCode) const {
    std::string path = TABLE_PREFIX + tableCode;
    std::optional<std::string> text = sources.loadText ? sources.loadText(path) : std::nullopt;
    if (!text) {
        return MakeError(path + ": not found");
    }
    Result<TextTable> table = TextTable::Parse(*text, path);
    if (table && table->Empty()) {
        return MakeError(path + ": no string entries");
    }
    return table;
}

void Local::Use(TextTable table, const std::string& tableCode) {
    for (const std::string& warning : table.Warnings()) {
        Log::Warning(warning);
    }
    d_text = std::move(table);
    code = tableCode;
}

Status Local::generateKeys() {
    return generateKeys(std::filesystem::current_path() / "localisation" / "Keys.h");
}

Status Local::generateKeys(const std::filesystem::path& target) {
    Result<TextTable> table = LoadTable(KEYS_TABLE_CODE);
    if (!table) {
        Log::Error(table.error());
        return MakeError(table.error());
    }
    Use(std::move(table).value(), KEYS_TABLE_CODE);
    Log::Info(target.string());
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    std::vector<std::string> keys;
    for (const TextEntry& entry : d_text.Entries()) {
        keys.push_back(entry.key);
        Log::Info("Added key: " + entry.key);
    }
    Result<std::string> source = KeysSource::Build(keys, TABLE_PREFIX + code);
    Status written = source ? WriteFile(target, *source) : Status(MakeError(source.error()));
    if (!written) {
        Log::Error(written.error());
        return written;
    }
    Log::Info("generate Keys finish");
    return Status::Ok();
}
