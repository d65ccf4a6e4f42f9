#pragma once
// EditorStartup: builds the editor's tabs once the catalogue has loaded, in the avatar controller's
// start-up right before the automatic avatar is restored. Every top-level layer, in catalogue order,
// gets a grid tab when it has more than one part or may be empty, then a palette tab when it manages
// colours; tab 0 is selected, and the background (else the first tab's layer) becomes current.

class Layers;
class TabViewController;

class EditorStartup {
  public:
    // The name of the background's first grid picture: the gallery cell.
    static constexpr const char* kMediaIcon = "MediaIcon";

    // Makes the tab bar the avatar controller's editor link and its start-up.
    static void Attach(Layers& layers, TabViewController& tabViewController);
    // The start-up itself (what Attach installs as Layers::editorStartup).
    static void Run(Layers& layers, TabViewController& tabViewController);

  private:
    static void AddTabs(Layers& layers, TabViewController& tabViewController);
};
