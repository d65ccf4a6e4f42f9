#include "avatar/FailureAlert.h"

#include "localisation/Local.h"
#include "localisation/TextFormat.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/native/NativeDialogs.h"

#include <stdexcept>
#include <string>

namespace {

// A table without the key still lets the alert name the failure.
std::string TextOr(Keys key, std::string_view fallback) {
    try {
        return Local::getInstance().getText(key);
    } catch (const std::out_of_range& missing) {
        Log::Error(std::string(missing.what()) + "; the alert shows \"" + std::string(fallback) + "\"");
        return std::string(fallback);
    }
}

} // namespace

void FailureAlert::Show(Engine& engine, Keys title, Keys message, std::string_view reason) {
    AlertDialog dialog{
        TextOr(title, KeyName(title)), TextFormat::Format(TextOr(message, "{0}"), {reason}), {}};
    dialog.AddButton(TextOr(Keys::okbutton, "OK"), [] {});
    NativeDialogs* dialogs = engine.FindService<NativeDialogs>();
    if (!dialogs) {
        Log::Warning("No dialog service: " + dialog.title + ": " + dialog.message);
        return;
    }
    Log::Info("Alert: " + dialog.title + ": " + dialog.message);
    dialogs->Show(std::move(dialog));
}
