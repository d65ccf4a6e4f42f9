#pragma once
// AvatarLinks: the avatar as a link both ways. CopyLink puts the link of the avatar on screen on
// the clipboard and says so (a user's own background picture stays out of the link, and the message
// says that too). Open takes a link: a damaged or foreign one is refused with a message and changes
// nothing; when the avatar on screen is saved in no slot it first asks, since the link replaces it;
// the avatar from the link then shows as one undo step. A link given before the editor has started
// (avatar-maker --open LINK) waits in `pendingLink` until it has; links the system hands over
// (IncomingLinks: the web page's address) are taken once it has, one a frame and none while an
// alert is open.
// Links are made on `page` when it is set, else on the system's own address, else on
// AvatarLink::kDefaultPage.

#include "platform/base/Result.h"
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
    std::optional<std::string> page;

    // Says so once the clipboard has answered (a browser answers on a later frame).
    void CopyLink();
    // True when the link was good (opened, or waiting for the user's answer).
    bool Open(std::string_view link);
    // The text of the avatar on screen as a link carries it: without a user's own picture.
    std::string LinkText(bool& pictureLeftOut) const;
    // The page address links are made on.
    std::string LinkPage() const;

  protected:
    void Update() override;

  private:
    // The clipboard's answer: the message that the link is there, or why not.
    void Copied(const Status& copied, bool pictureLeftOut);
    bool SavedInASlot(const std::string& text) const;
    void Show(const std::string& text);
    void Tell(const std::string& title, const std::string& message);
};
