#pragma once
// RecordingEditorLink: stands in for the tab bar and counts what the avatar controller asks of it.

#include "avatar/EditorLink.h"

class RecordingEditorLink : public EditorLink {
  public:
    int updates = 0;
    int allUnlocked = 0;

    void updateSelected() override { ++updates; }
    void OnAllUnlocked() override { ++allUnlocked; }
};
