#include "editor_ui/ProgressText.h"

#include "platform/scene/LayoutRect.h"
#include "platform/ui/UiText.h"

std::string ProgressText::Format(float x) {
    if (x == 0) {
        return "";
    }
    return std::to_string(static_cast<int>(x * 100)) + "%";
}

void ProgressText::Update() {
    if (Label && Image) {
        Label->SetText(Format(Image->localScale().x));
    }
}
