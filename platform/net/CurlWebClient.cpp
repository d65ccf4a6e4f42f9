#include "platform/net/CurlWebClient.h"

#include "platform/base/Log.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

struct CurlWebClient::Transfer {
    CurlWebClient* client = nullptr;
    CURL* easy = nullptr;
    std::string url;
    std::weak_ptr<WebDownload> download;
    std::vector<std::uint8_t> body;
    // Set for an address that is never fetched: the download fails with it at the next Poll.
    std::string refusal;
    bool paused = false;
    bool tooLarge = false;
    bool finished = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

Result<std::unique_ptr<CurlWebClient>> CurlWebClient::Create(WebClientOptions options) {
    return std::unique_ptr<CurlWebClient>(new CurlWebClient(std::move(options)));
}

CurlWebClient::CurlWebClient(WebClientOptions options) : options(std::move(options)) {}

CurlWebClient::~CurlWebClient() {
    for (auto& transfer : transfers) {
        Remove(*transfer);
    }
    if (multi) {
        curl->curl_multi_cleanup(multi);
    }
}

// Once: a library that cannot be opened is not looked for again at every download.
Status CurlWebClient::OpenLibrary() {
    if (multi) {
        return Status::Ok();
    }
    if (openError.empty()) {
        auto loaded = CurlLibrary::Load(options.libraryFile);
        if (!loaded) {
            openError = loaded.error();
        } else if (CURLM* made = loaded.value()->curl_multi_init()) {
            curl = std::move(loaded.value());
            multi = made;
            return Status::Ok();
        } else {
            openError = "libcurl cannot make a transfer set";
        }
        Log::Warning("No downloads: " + openError);
    }
    return MakeError(openError);
}

std::string CurlWebClient::SchemeOf(std::string_view url) {
    return WebAddress::SchemeOf(url);
}

bool CurlWebClient::IsFetchable(std::string_view url) {
    return WebAddress::IsFetchable(url);
}

std::shared_ptr<WebDownload> CurlWebClient::Download(const std::string& url) {
    auto download = std::make_shared<WebDownload>(url);
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->url = url;
    transfer->download = download;
    if (!IsFetchable(url)) {
        transfer->refusal = "Download of '" + url + "' refused: only http and https addresses are fetched";
    } else if (Status opened = OpenLibrary(); !opened) {
        transfer->refusal = "Download of " + url + " failed: " + opened.error();
    } else {
        Start(*transfer);
    }
    transfers.push_back(std::move(transfer));
    return download;
}

void CurlWebClient::Start(Transfer& transfer) {
    const CurlLibrary& lib = *curl;
    CURL* easy = lib.curl_easy_init();
    if (!easy) {
        transfer.refusal = "Download of " + transfer.url + " failed: libcurl cannot make a transfer";
        return;
    }
    transfer.easy = easy;
    lib.curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    lib.curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    lib.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    lib.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    lib.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    lib.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        lib.curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    }
    lib.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    lib.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Refused early when the answer announces its length; OnBody enforces it for the others.
    lib.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    lib.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWebClient::OnBody);
    lib.curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    lib.curl_easy_setopt(easy, CURLOPT_USERAGENT, "AvatarMaker/1");
    if (lib.curl_multi_add_handle(multi, easy) != CURLM_OK) {
        lib.curl_easy_cleanup(easy);
        transfer.easy = nullptr;
        transfer.refusal = "Download of " + transfer.url + " failed: libcurl cannot start the transfer";
    }
}

std::size_t CurlWebClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    CurlWebClient& client = *transfer.client;
    const std::size_t bytes = size * count;
    if (bytes > client.options.maxBodyBytes - std::min(transfer.body.size(), client.options.maxBodyBytes)) {
        transfer.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    if (client.budgetLeft == 0 && bytes > 0) {
        transfer.paused = true;
        return CURL_WRITEFUNC_PAUSE; // libcurl keeps the bytes and hands them over again on resume
    }
    if (transfer.body.empty()) {
        ReserveAnnounced(transfer);
    }
    transfer.body.insert(transfer.body.end(), data, data + bytes);
    client.budgetLeft -= std::min(client.budgetLeft, bytes);
    return bytes;
}

// One allocation for a body of announced length, rather than copies as it grows (a frame's worth of
// copying for a large body).
void CurlWebClient::ReserveAnnounced(Transfer& transfer) {
    curl_off_t length = -1;
    if (transfer.client->curl->curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                                 &length) == CURLE_OK &&
        length > 0 && static_cast<std::size_t>(length) <= transfer.client->options.maxBodyBytes) {
        transfer.body.reserve(static_cast<std::size_t>(length));
    }
}

void CurlWebClient::Poll() {
    budgetLeft = options.bytesPerPoll;
    CompleteRefused();
    DropAbandoned();
    if (multi) {
        ResumePaused();
        Perform();
    }
    std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& transfer) {
        if (transfer->finished) {
            Remove(*transfer);
        }
        return transfer->finished;
    });
}

void CurlWebClient::Perform() {
    int running = 0;
    curl->curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl->curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl->curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer) {
            Finish(*transfer, message->data.result);
        }
    }
}

void CurlWebClient::CompleteRefused() {
    for (auto& transfer : transfers) {
        if (!transfer->refusal.empty()) {
            if (auto download = transfer->download.lock()) {
                download->Fail(transfer->refusal);
            }
            transfer->finished = true;
        }
    }
}

void CurlWebClient::DropAbandoned() {
    for (auto& transfer : transfers) {
        if (transfer->download.expired()) {
            transfer->finished = true;
        }
    }
}

void CurlWebClient::ResumePaused() {
    for (auto& transfer : transfers) {
        if (budgetLeft == 0) {
            return;
        }
        if (transfer->paused && !transfer->finished) {
            transfer->paused = false;
            // May hand over the kept bytes at once (OnBody runs inside this call).
            curl->curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
        }
    }
}

void CurlWebClient::Finish(Transfer& transfer, int curlCode) {
    transfer.finished = true;
    auto download = transfer.download.lock();
    if (!download) {
        return;
    }
    const std::string& url = transfer.url;
    if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        download->Fail("Download of " + url + " stopped: the body is larger than " +
                           std::to_string(options.maxBodyBytes) + " bytes",
                       transfer.body.size());
        return;
    }
    if (curlCode != CURLE_OK) {
        const std::string reason =
            transfer.errorText[0] != '\0'
                ? std::string(transfer.errorText)
                : std::string(curl->curl_easy_strerror(static_cast<CURLcode>(curlCode)));
        download->Fail("Download of " + url + " failed: " + reason, transfer.body.size());
        return;
    }
    long status = 0;
    curl->curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        download->Fail("Download of " + url + " failed: HTTP status " + std::to_string(status),
                       transfer.body.size());
        return;
    }
    download->Succeed(std::move(transfer.body));
}

void CurlWebClient::Remove(Transfer& transfer) {
    if (transfer.easy) {
        curl->curl_multi_remove_handle(multi, transfer.easy);
        curl->curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
}

void CurlWebClient::WaitForActivity(int timeoutMs) {
    const bool ready = std::any_of(transfers.begin(), transfers.end(), [](const auto& transfer) {
        return !transfer->refusal.empty() || transfer->paused || transfer->download.expired();
    });
    if (ready) {
        return;
    }
    if (multi) {
        curl->curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs)); // nothing can arrive
    }
}
