/*
 * Hands downloads to the browser and keeps their outcomes until Poll reports them. The callbacks
 * only record a body, an error text or the tooLarge flag in the Transfer; Poll aborts oversized
 * and abandoned transfers, completes finished ones and then erases them. The fetch member says who
 * must close the handle: a non-null value means it is still open and owned by the transfer, and it
 * is cleared before each close, because closing can call OnError again.
 */
#include "platform/net/FetchWebClient.h"

#include "platform/net/WebAddress.h"

#include <cstdio>
#include <emscripten/fetch.h>

FetchWebClient::~FetchWebClient() {
    // Closing a running fetch calls OnError with a pointer to its transfer, so this must happen
    // while the transfers still exist.
    for (auto& transfer : transfers) {
        Close(*transfer);
    }
}

std::shared_ptr<WebDownload> FetchWebClient::Download(const std::string& url) {
    auto download = std::make_shared<WebDownload>(url);
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->url = url;
    transfer->download = download;
    if (WebAddress::IsFetchable(url)) {
        Start(*transfer);
    } else {
        transfer->error = "Download of '" + url + "' refused: only http and https addresses are fetched";
        transfer->finished = true;
    }
    transfers.push_back(std::move(transfer));
    return download;
}

void FetchWebClient::Start(Transfer& transfer) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::snprintf(attributes.requestMethod, sizeof attributes.requestMethod, "GET");
    // REPLACE: straight to the network. Without it every download first looks in emscripten's own
    // IndexedDB cache (which nothing here fills), and under a page's load some downloads then never
    // reported their end although the browser had finished them.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = limits.totalTimeoutMs;
    attributes.userData = &transfer;
    attributes.onsuccess = &FetchWebClient::OnSuccess;
    attributes.onerror = &FetchWebClient::OnError;
    attributes.onprogress = &FetchWebClient::OnProgress;
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, transfer.url.c_str());
    if (fetch == nullptr) {
        transfer.error = "Download of " + transfer.url + " failed: the browser cannot start it";
        transfer.finished = true;
    } else if (transfer.finished) {
        // OnError ran inside emscripten_fetch while transfer.fetch was still null, so it left the
        // handle open and it is closed here.
        emscripten_fetch_close(fetch); // it failed at once, before its handle came back
    } else {
        transfer.fetch = fetch;
    }
}

void FetchWebClient::Poll() {
    for (auto& transfer : transfers) {
        if (!transfer->finished && (transfer->tooLarge || transfer->download.expired())) {
            // OnError runs during this call and sets finished, so the same pass goes on to
            // complete the transfer and the sweep below erases it.
            Close(*transfer); // aborts: OnError finishes it
        }
        if (transfer->finished) {
            Complete(*transfer);
        }
    }
    std::erase_if(transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->finished; });
}

void FetchWebClient::Complete(Transfer& transfer) {
    auto download = transfer.download.lock();
    if (!download) {
        return;
    }
    // Comes before the error text, because aborting an oversized transfer makes OnError store a
    // general failure that would hide the size limit.
    if (transfer.tooLarge) {
        download->Fail("Download of " + transfer.url + " stopped: the body is larger than " +
                       std::to_string(limits.maxBodyBytes) + " bytes");
    } else if (!transfer.error.empty()) {
        download->Fail(transfer.error);
    } else {
        download->Succeed(std::move(transfer.body));
    }
}

void FetchWebClient::Close(Transfer& transfer) {
    if (emscripten_fetch_t* fetch = transfer.fetch) {
        // Cleared first so that OnError, called from within the close, does not close the same
        // handle a second time.
        transfer.fetch = nullptr;
        emscripten_fetch_close(fetch); // calls OnError first while the fetch still runs
    }
}

void FetchWebClient::OnSuccess(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    const std::size_t cap = transfer.client->limits.maxBodyBytes;
    if (fetch->status < 200 || fetch->status > 299) {
        transfer.error =
            "Download of " + transfer.url + " failed: HTTP status " + std::to_string(fetch->status);
    } else if (fetch->numBytes > cap) {
        transfer.tooLarge = true;
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetch->data);
        // Copied because the fetch owns its data and frees it when closed below.
        transfer.body.assign(bytes, bytes + fetch->numBytes);
    }
    // Set before the close, so an OnError call made from there returns at once and cannot
    // overwrite the outcome.
    transfer.finished = true;
    transfer.fetch = nullptr;
    emscripten_fetch_close(fetch);
}

void FetchWebClient::OnError(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    if (transfer.finished) {
        return;
    }
    if (fetch->status != 0) {
        transfer.error =
            "Download of " + transfer.url + " failed: HTTP status " + std::to_string(fetch->status);
    } else {
        // The browser tells a page no more than this (no address, refused, cut, timed out, or not
        // allowed for the page's origin).
        transfer.error = "Download of " + transfer.url + " failed: the browser could not fetch it";
    }
    transfer.finished = true;
    // A null fetch means that Start has not stored the handle yet or that Close is already closing
    // it; in both cases that caller does the closing.
    if (transfer.fetch != nullptr) {
        transfer.fetch = nullptr;
        emscripten_fetch_close(fetch);
    }
}

void FetchWebClient::OnProgress(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    const std::uint64_t cap = transfer.client->limits.maxBodyBytes;
    // The announced total is 0 when unknown, so the bytes received are tested too. With a cap of
    // 16777216, an announced 20000000 trips the first test at the first progress report.
    if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap) {
        transfer.tooLarge = true; // the next Poll aborts it
    }
}
