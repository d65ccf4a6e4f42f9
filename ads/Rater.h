#pragma once
// Rater: the rate-the-app prompt. OK opens this app's store page and asks again in 30 days, Cancel
// asks again in 7; "showTime" keeps when (Unix seconds). The maker's developer page opens from it too.

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class SceneObject;

class Rater : public Component {
  public:
    static constexpr std::string_view kShowTimeKey = "showTime";
    static constexpr std::int32_t kAfterOK = 2592000;    // 30 days
    static constexpr std::int32_t kAfterCancel = 604800; // 7 days
    // Pictures saved to the gallery so far; the prompt opens by itself once, at the third.
    static constexpr std::string_view kSavedPicturesKey = "savedPictures";
    static constexpr std::int32_t kPromptAtSavedPicture = 3;

    // Scene settings.
    SceneObject* panel = nullptr;
    // The store's developer page of the maker, with the name as its "id".
    std::string developerPage = "https://play.google.com/store/apps/developer";
    std::string developerName = "Avatar Maker";
    // When the prompt opened (Unix seconds).
    std::int32_t currentUnixTime = 0;
    // True while another panel or dialog is open: the prompt waits for it to close. Not set: none.
    std::function<bool()> otherPanelOpen;

    // Shows the prompt and notes the time it opened, at once or as soon as no other panel is open.
    void Open();
    bool IsWaiting() const { return waiting; }
    // A picture reached the gallery: counted, and at the third the prompt opens when "showTime" has
    // passed (never set: at once).
    void OnPictureSaved();
    void ClickOK();
    void ClickCancel();
    void OpenDeveloperPage();

    // The developer page's address for a name: the name percent-encoded as the query's "id".
    static std::string DeveloperAddress(std::string_view page, std::string_view name);

  protected:
    void Update() override;

  private:
    void Show();
    void StoreShowTime(std::int64_t after);
    void OpenAddress(const std::string& url);

    bool waiting = false;
};
