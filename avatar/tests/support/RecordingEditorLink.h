#pragma once
// RecordingEditorLink: stands in for the tab bar and records what the avatar controller asks of it.

#include "avatar/EditorLink.h"

#include <vector>

class RecordingEditorLink : public EditorLink {
  public:
    int updates = 0;
    int allUnlocked = 0;
    // The cells per row of every UpdateTab call, in order.
    std::vector<int> tabUpdates;

    void updateSelected() override { ++updates; }
    void OnAllUnlocked() override { ++allUnlocked; }
    void UpdateTab(int iconsInRow) override { tabUpdates.push_back(iconsInRow); }
};
