/*
 * Turns the avatar on screen into a link on the clipboard, and a link back into the avatar on
 * screen. Going out, the avatar's text loses the user's own picture, is joined to a page address
 * and goes to the clipboard, whose answer decides the message. Coming in, Update feeds waiting
 * links to Open, which decodes the text and either shows it at once or asks first. Every way in
 * needs the layers; Update also waits until they are loaded.
 */
#include "app/scene/AvatarLinks.h"

#include "avatar/AvatarFile.h"
#include "avatar/AvatarLink.h"
#include "avatar/Layer.h"
#include "avatar/Layers.h"
#include "localisation/Local.h"
#include "menu/MenuController.h"
#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"
#include "platform/native/IncomingLinks.h"
#include "platform/native/NativeClipboard.h"
#include "platform/native/NativeDialogs.h"
#include "platform/scene/Engine.h"

#include <algorithm>

void AvatarLinks::Update() {
    if (!layers || !layers->IsLoaded()) {
        return;
    }
    // A link waits while an alert is open: its question would stack over the open one, be answered
    // first, and then be undone by the older question's answer.
    const NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    if (dialogs && dialogs->OpenCount() > 0) {
        return;
    }
    // The link is taken out before Open runs, so a refused one is not tried again on the next
    // frame. The return leaves any link from the system for a later frame.
    if (pendingLink) {
        std::string link = std::move(*pendingLink);
        pendingLink.reset();
        Open(link);
        return;
    }
    if (IncomingLinks* incoming = GetEngine().FindService<IncomingLinks>()) {
        if (std::optional<std::string> link = incoming->TakeLink()) {
            Log::Info("Opening a link handed to the app");
            Open(*link);
        }
    }
}

std::string AvatarLinks::LinkPage() const {
    if (page) {
        return *page;
    }
    if (const IncomingLinks* incoming = GetEngine().FindService<IncomingLinks>()) {
        if (std::string own = incoming->OwnAddress(); !own.empty()) {
            return own;
        }
    }
    return std::string(AvatarLink::kDefaultPage);
}

// Parses the avatar's text, drops the custom part from every layer and composes the text anew from
// what remains. Text that does not parse is returned unchanged, with pictureLeftOut false.
std::string AvatarLinks::LinkText(bool& pictureLeftOut) const {
    pictureLeftOut = false;
    Result<AvatarRecord> record = AvatarFile::Parse(layers->AvatarText());
    if (!record) {
        return layers->AvatarText();
    }
    AvatarFile::NudgeMap nudges;
    for (const AvatarNudgeRecord& n : record->nudges) {
        nudges.emplace(n.title, n.nudge);
    }
    for (AvatarLayerRecord& layer : record->layers) {
        // The size tells whether something was erased: three parts with one custom part leave two,
        // so the flag turns true. The "or" keeps it true when later layers lose nothing.
        const auto before = layer.parts.size();
        std::erase(layer.parts, Layer::kCustomPart);
        pictureLeftOut = pictureLeftOut || layer.parts.size() != before;
    }
    AvatarFile::ColorMap colors;
    for (const AvatarColorRecord& c : record->colors) {
        // When a tag occurs twice, the later colour wins.
        colors.insert_or_assign(c.tag, c.color);
    }
    return AvatarFile::Compose(record->layers, colors, nudges);
}

void AvatarLinks::CopyLink() {
    if (!layers) {
        return;
    }
    bool pictureLeftOut = false;
    const std::string link = AvatarLink::Make(LinkText(pictureLeftOut), LinkPage());
    Log::Info("Avatar link: " + link);
    NativeClipboard* clipboard = GetEngine().FindService<NativeClipboard>();
    if (!clipboard) {
        // A missing clipboard takes the same way as a failed copy, so the user still gets a
        // message with the reason.
        Copied(MakeError("this device has no clipboard"), pictureLeftOut);
        return;
    }
    // The flag is captured by value because the answer may come after CopyLink has returned.
    clipboard->SetText(link, [this, pictureLeftOut](Status copied) { Copied(copied, pictureLeftOut); });
}

void AvatarLinks::Copied(const Status& copied, bool pictureLeftOut) {
    const Local& local = Local::getInstance();
    if (!copied) {
        Log::Error("The avatar link is not on the clipboard: " + copied.error());
        Tell(local.TextOr(Keys::copylink, "Copy link"), copied.error());
        return;
    }
    Log::Info("The avatar link is on the clipboard");
    Tell(local.TextOr(Keys::copylink, "Copy link"),
         pictureLeftOut
             ? local.TextOr(Keys::linknopicture, "Link copied without your own background picture.")
             : local.TextOr(Keys::linkcopied, "Link copied."));
}

bool AvatarLinks::Open(std::string_view link) {
    if (!layers) {
        return false;
    }
    const Local& local = Local::getInstance();
    Result<std::string> text = AvatarLink::Read(link);
    if (!text) {
        Log::Warning("Avatar link refused: " + text.error());
        Tell(local.TextOr(Keys::notloaded, "Not loaded"),
             local.TextOr(Keys::linkbroken, "This link holds no avatar of this app, or it is damaged."));
        return false;
    }
    const std::string current = layers->AvatarText();
    // Nothing would be lost in these cases, so no question is asked: the link holds the very
    // avatar on screen, or a slot already keeps that avatar.
    if (*text == current || SavedInASlot(current)) {
        Show(*text);
        return true;
    }
    NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    if (!dialogs) {
        Show(*text);
        return true;
    }
    Log::Info("The avatar on screen is in no slot: asking before the link's avatar replaces it");
    AlertDialog dialog;
    // The question is about loading an avatar, as a slot's Load is.
    dialog.title = local.TextOr(Keys::loadbutton, "Load");
    dialog.message = local.TextOr(Keys::linkreplace, "Open the avatar from the link?");
    // The button keeps its own copy of the text, since the local one is gone by the time the user
    // answers. Until then the avatar on screen stays as it is.
    dialog.AddButton(local.TextOr(Keys::okbutton, "OK"), [this, opened = *text] { Show(opened); });
    dialog.AddButton(local.TextOr(Keys::cancelbutton, "Cancel"), [] {});
    dialogs->Show(std::move(dialog));
    return true;
}

// Compares the text with each slot file, numbered from 1, and needs an exact match. A slot that is
// missing or cannot be read counts as not holding the avatar, which at worst leads to a needless
// question.
bool AvatarLinks::SavedInASlot(const std::string& text) const {
    DataDirectory& data = GetEngine().Data();
    const int slots = menu ? menu->slotsCount : MenuController::kStartSlots;
    for (int n = 1; n <= slots; ++n) {
        const std::string name = "slot" + std::to_string(n) + ".avatar";
        if (!data.Exists(name)) {
            continue;
        }
        Result<std::vector<std::string>> lines = data.ReadLines(name);
        if (!lines) {
            continue;
        }
        std::string saved;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            // Puts the line breaks back between lines but not after the last: "a" and "b" give
            // "a\nb". An extra break at the end would make the comparison below fail.
            saved += (i == 0 ? "" : "\n") + (*lines)[i];
        }
        if (saved == text) {
            return true;
        }
    }
    return false;
}

void AvatarLinks::Show(const std::string& text) {
    layers->RestoreAvatar(text, nullptr);
    Log::Info("Avatar opened from a link");
}

void AvatarLinks::Tell(const std::string& title, const std::string& message) {
    NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    // Without dialogs the message goes to the log instead.
    if (!dialogs) {
        Log::Info(title + ": " + message);
        return;
    }
    AlertDialog dialog;
    dialog.title = title;
    dialog.message = message;
    dialog.AddButton(Local::getInstance().TextOr(Keys::okbutton, "OK"), [] {});
    dialogs->Show(std::move(dialog));
}
