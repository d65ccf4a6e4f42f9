#pragma once
// VKButton: a link to the maker's page on the VK social network, shown only on Russian, Belarusian
// and Ukrainian devices; a tap opens the page and hides the button for the rest of the run.

#include "platform/scene/Component.h"

#include <string>
#include <string_view>

class VKButton : public Component {
  public:
    std::string pageAddress = "https://vk.com/avatarmaker";

    static bool ShownFor(std::string_view language);

    void Click();

  protected:
    void Start() override;
};
