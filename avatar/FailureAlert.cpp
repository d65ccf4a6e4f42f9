#include "avatar/FailureAlert.h"

#include "localisation/Local.h"
#include "localisation/TextFormat.h"

#include "platform/base/Log.h"
#include "platform/native/NativeDialogs.h"
#include "platform/scene/Engine.h"

#include <string>

// A table without the key still lets the alert name the failure.
void FailureAlert::Show(Engine& engine, Keys title, Keys message, std::string_view reason) {
    const Local& local = Local::getInstance();
    AlertDialog dialog{
        local.TextOr(title, KeyName(title)), TextFormat::Format(local.TextOr(message, "{0}"), {reason}), {}};
    dialog.AddButton(local.TextOr(Keys::okbutton, "OK"), [] {});
    NativeDialogs* dialogs = engine.FindService<NativeDialogs>();
    if (!dialogs) {
        Log::Warning("No dialog service: " + dialog.title + ": " + dialog.message);
        return;
    }
    Log::Info("Alert: " + dialog.title + ": " + dialog.message);
    dialogs->Show(std::move(dialog));
}
