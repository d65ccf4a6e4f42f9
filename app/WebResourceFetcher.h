#pragma once
// WebResourceFetcher: the resource store's fetches as downloads of the web client, below one base
// address (the browser build's part pictures, served beside the page). Each answer is handed over in
// the frame after its download ends, with the download's error as the reason when it failed.

#include "platform/files/ResourceFetcher.h"
#include "platform/scene/FrameTask.h"

#include <memory>
#include <string>

class Engine;
class WebClient;
class WebDownload;

class WebResourceFetcher : public ResourceFetcher {
  public:
    // `base` ends with '/'; the engine runs the waits and must outlive the fetches it runs.
    WebResourceFetcher(Engine& engine, WebClient& web, std::string base);

    void Fetch(const std::string& file, Done done) override;

  private:
    static FrameTask HandOver(std::shared_ptr<WebDownload> download, Done done);

    Engine& engine;
    WebClient& web;
    std::string base;
};
