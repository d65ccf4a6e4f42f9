#pragma once
// Local: the app's single text table, key → text in the device's language, loaded once from the
// resource "Localization/strings-" + code. Everything that shows text asks it through getText;
// the scene's label objects are named after their keys, so a label filler only needs getText.

#include "localisation/Keys.h"
#include "localisation/TextTable.h"
#include "platform/base/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Loads a text resource by path without extension ("Localization/strings-en"); none when absent.
using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

// Where the table comes from: the resource loader and the device's interface language name
// ("German", as DeviceLanguage reports it), read once when the table is made.
struct LocalSources {
    TextLoader loadText;
    std::string deviceLanguage;
};

class Local {
  public:
    // A table of its own for the device language (tests and tools; the app uses getInstance).
    explicit Local(LocalSources sources);

    // Gives the sources the single table is made from; call once at start-up, before any text
    // is asked for.
    static void UseSources(LocalSources sources);
    // The single table, made on the first call from the sources given to UseSources.
    static Local& getInstance();

    // The text of a key in any letter case, valid until the table is reloaded. A key that is not
    // in the table throws std::out_of_range "not found this key - " + the lower-cased key.
    const std::string& getText(std::string_view key) const;
    const std::string& getText(Keys key) const { return getText(KeyName(key)); }
    // The text of a key, or `fallback` (with an error in the log) when the table lacks it: a missing
    // text must not stop a dialog or an export half way.
    std::string TextOr(Keys key, std::string_view fallback) const;
    bool HasText(std::string_view key) const;

    // Reloads the table for the device language.
    void initLocal();
    // The device's language changed (a setting of the phone): reloads the table for the new one.
    void UseDeviceLanguage(std::string deviceLanguage);
    // Development tool: loads the "ru" table and writes the `Keys` source from it to `target`
    // (by default localisation/Keys.h below the working directory). The "ru" table stays loaded.
    Status generateKeys();
    Status generateKeys(const std::filesystem::path& target);

    // The code of the loaded table ("en" …), empty when none could be loaded.
    const std::string& Code() const { return code; }
    const TextTable& Table() const { return d_text; }

  private:
    // Loads the table of a code, falling back to "en" when it is missing or not valid.
    void initLocal(const std::string& language);
    std::string getSystemLanguage() const;
    Result<TextTable> LoadTable(const std::string& tableCode) const;
    void Use(TextTable table, const std::string& tableCode);

    static std::unique_ptr<Local> instance;

    LocalSources sources;
    TextTable d_text;
    std::string code;
};
