#pragma once
// GDPR: asks for advertising consent in the countries that require it and starts the ads once the
// answer is known ("NPA": 0 consent, 1 refused, absent not asked). A user under 16 cannot consent
// alone: their answer is stored as a refusal. It is also where the user's age
// comes from: the consent panel carries the under-16 question, and where no consent panel shows the
// same question is asked once in a small panel of its own. The stored age reaches `onAge` at every
// start and after every answer.

#include "platform/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SceneObject;

class GDPR : public Component {
  public:
    // The countries whose users are asked; a plain substring test, so the empty code counts too.
    static constexpr std::string_view kConsentCountries =
        "AT BE BG HR CY CZ DK EE FI FR DE GR HU IE IT LV LT LU MT NL PL PT RO SK SI ES SE GB GF GP MQ ME "
        "YT RE MF GI AX PM GL BL SX AW CW WF PF NC TF AI BM IO VG KY FK MS PN SH GS TC AD LI MC SM VA JE "
        "GG GI CH";
    static constexpr std::string_view kNpaKey = "NPA";
    // 1 when the user said they are under 16, 0 when not; absent until asked.
    static constexpr std::string_view kUnder16Key = "Under16";
    // The ages passed on: a child is not offered rewarded videos for slots.
    static constexpr int kChildAge = 13;
    static constexpr int kAdultAge = 18;

    static bool IsConsentCountry(std::string_view regionCode);

    // Scene settings.
    SceneObject* panel = nullptr;
    SceneObject* nextPanel = nullptr;
    SceneObject* gdprButton = nullptr;
    std::string GDPRLink;
    // The check mark of the under-16 question on the consent panel and on the age panel.
    SceneObject* childMark = nullptr;
    SceneObject* ageChildMark = nullptr;
    // Asks only the age, where no consent panel shows.
    SceneObject* agePanel = nullptr;
    // Receives the user's age (kChildAge or kAdultAge); the menu takes it.
    std::function<void(int)> onAge;
    // Starts the ads; by default the live ad controller's StartAds.
    std::function<void()> startAds;

    void ClickYes();
    void ClickNo();
    void ClickURL();
    // Turns the under-16 answer over (both panels' check boxes).
    void ClickChild();
    // Closes the age panel with the answer shown on it.
    void ClickAgeOK();
    // Reopens the consent panel (the gdprButton's tap): a new answer takes effect at once.
    void OpenPanel();

    bool UnderSixteen() const { return underSixteen; }

  protected:
    void Start() override;

  private:
    void Answer(int npa);
    void GDPRFinish();
    void StoreAge();
    void ReportAge();
    void ShowMarks();
    std::optional<bool> StoredAnswer(std::string_view key) const;

    bool underSixteen = false;
    bool ageKnown = false;
};
