#pragma once
// LocalisationSetup: points the single text table at the app's resources and the device language.
// The app calls UseEngineSources once at start-up, after giving the engine its services and before
// any text is asked for.

#include "localisation/Local.h"

#include <string>

class Engine;
class ResourceStore;

class LocalisationSetup {
  public:
    // Tables read from `store` ("Localization/strings-" + code), chosen by `deviceLanguage` (a name
    // such as "German"). The store must outlive the table's loads.
    static LocalSources Sources(ResourceStore& store, std::string deviceLanguage);
    // Sources from the engine's ResourceStore and PlatformInfo. Without a store there are no texts
    // (logged as the table loads); without platform answers the locale environment decides.
    static LocalSources EngineSources(const Engine& engine);
    // Local::UseSources(EngineSources(engine)).
    static void UseEngineSources(const Engine& engine);
};
