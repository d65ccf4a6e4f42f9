/*
 * Keeps each download in request order, and the test and the caller share the same object.
 */
#include "platform/tests/support/FakeWebClient.h"

std::shared_ptr<WebDownload> FakeWebClient::Download(const std::string& url) {
    requests.push_back(std::make_shared<WebDownload>(url));
    return requests.back();
}

std::shared_ptr<WebDownload> FakeWebClient::Pending(std::string_view url) const {
    // Newest first, so a repeated URL yields its latest unfinished download.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if ((*it)->Url() == url && !(*it)->Done()) {
            return *it;
        }
    }
    return nullptr;
}
