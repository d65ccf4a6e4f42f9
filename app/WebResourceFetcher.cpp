/*
 * Turns each fetch into a download and a frame task that waits for it, then calls done once with
 * the body or the error.
 */
#include "app/WebResourceFetcher.h"

#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/web/WebClient.h"

WebResourceFetcher::WebResourceFetcher(Engine& engine, WebClient& web, std::string base)
    : engine(engine), web(web), base(std::move(base)) {}

void WebResourceFetcher::Fetch(const std::string& file, Done done) {
    engine.StartTask(HandOver(web.Download(base + file), std::move(done)));
}

// By-value parameters live in the coroutine's frame, so both outlast Fetch during the wait.
FrameTask WebResourceFetcher::HandOver(std::shared_ptr<WebDownload> download, Done done) {
    co_await WaitDownload(download);
    if (!download->Error().empty()) {
        done(MakeError(download->Error()));
    } else {
        done(download->Body());
    }
}
