#pragma once
// PlatformInfo: what the app asks about the device it runs on: the running platform (what phone
// code paths test for), the application identifier, the device language, the region code and
// whether this is the desktop development host. The app provides one as an engine service
// (engine.Service<PlatformInfo>()); on the desktop the command line decides each answer.

#include "platform/system/DeviceLanguage.h"

#include <optional>
#include <string>
#include <string_view>

enum class RunningPlatform { Desktop, Android, Ios };

class PlatformInfo {
  public:
    static constexpr std::string_view DefaultApplicationId = "com.avatarmaker.app";

    PlatformInfo(RunningPlatform platform, std::string language, std::string regionCode, bool developmentHost,
                 std::string applicationId = std::string(DefaultApplicationId));

    // The answers for the given options: the language from the option or the locale environment
    // (DeviceLanguage), the region from the option or the territory of the same locale.
    static PlatformInfo Resolve(RunningPlatform platform, const std::optional<std::string>& language,
                                const std::optional<std::string>& region, bool developmentHost,
                                const LocaleEnvironment& env);

    RunningPlatform Platform() const { return platform; }
    bool IsAndroid() const { return platform == RunningPlatform::Android; }
    bool IsIos() const { return platform == RunningPlatform::Ios; }
    const std::string& ApplicationIdentifier() const { return applicationId; }
    // A language name as DeviceLanguage gives it ("German").
    const std::string& Language() const { return language; }
    // Two upper-case letters ("DE"), empty when the device does not say.
    const std::string& RegionCode() const { return regionCode; }
    bool IsDevelopmentHost() const { return developmentHost; }

    // "desktop", "android", "ios".
    static std::string_view PlatformName(RunningPlatform platform);
    // A platform by its name in any letter case; none for other names.
    static std::optional<RunningPlatform> PlatformFromName(std::string_view name);
    // The territory of a POSIX locale in upper case ("de_DE.UTF-8@euro" → "DE"); empty when the
    // locale names none or one that is not two letters ("C", "en", "es_419").
    static std::string RegionFromLocale(std::string_view locale);
    // Two letters in any case, upper-cased; none for anything else.
    static std::optional<std::string> NormaliseRegion(std::string_view code);

  private:
    RunningPlatform platform;
    std::string language;
    std::string regionCode;
    bool developmentHost;
    std::string applicationId;
};
