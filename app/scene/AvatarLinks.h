#pragma once
// AvatarLinks: the avatar as a link both ways. CopyLink puts the link of the avatar on screen on
// the clipboard and says so (a user's own background picture stays out of the link, and the message
// says that too). Open takes a link: a damaged or foreign one is refused with a message and changes
// nothing; when the avatar on screen is saved in no slot it first asks, since the link replaces it;
// the avatar from the link then shows as one undo step. A link given before the editor has started
// (avatar-maker --open LINK, or the web page's address) waits in `pendingLink` until it has.

#include "platform/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>

class Layers;
class MenuController;

class AvatarLinks : public Component {
  public:
    Layers* layers = nullptr;
    MenuController* menu = nullptr;
    std::optional<std::string> pendingLink;

    void CopyLink();
    // True when the link was good (opened, or waiting for the user's answer).
    bool Open(std::string_view link);
    // The text of the avatar on screen as a link carries it: without a user's own picture.
    std::string LinkText(bool& pictureLeftOut) const;

  protected:
    void Update() override;

  private:
    bool SavedInASlot(const std::string& text) const;
    void Show(const std::string& text);
    void Tell(const std::string& title, const std::string& message);
};
