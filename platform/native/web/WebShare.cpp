/*
 * Shares pictures as JPEG files through the browser's sheet, or downloads them when it won't take
 * them. Show encodes the pictures into `files` and hands them to the page; the outcome comes later
 * through Ended. `files` stays filled until Complete, because a refusal can arrive after Show has
 * returned and the downloads then need the same bytes. Once a share is accepted, each way out
 * passes through Complete, which resets the state for the next one.
 */
#include "platform/native/web/WebShare.h"

#include "platform/base/Log.h"
#include "platform/native/web/BrowserDownload.h"
#include "platform/pictures/ImageCodec.h"

#include <emscripten/emscripten.h>

namespace {

// Starts the browser's sheet with `count` JPEG files (names and byte ranges in parallel arrays) and
// the text; 0 when the browser has no sheet that takes files. The end comes through
// am_web_share_ended.
EM_JS(int, am_share_files,
      (WebShare * share, const char* const* names, const std::uint8_t* const* bytes, const int* sizes,
       int count, const char* text),
      {
          if (!navigator.share || !navigator.canShare || typeof File == "undefined") {
              return 0;
          }
          var files = [];
          for (var i = 0; i < count; i++) {
              // The arrays hold four-byte entries, so a byte address shifted right by two indexes
              // the 32-bit views: address 1024 gives 256, and i 1 reads 257. The slice below
              // copies the bytes, so the sheet doesn't depend on the app's memory.
              var start = HEAPU32[(bytes >> 2) + i];
              var size = HEAP32[(sizes >> 2) + i];
              files.push(
                  new File([HEAPU8.slice(start, start + size)], UTF8ToString(HEAPU32[(names >> 2) + i]), {
                      type:
                          "image/jpeg"
                  }));
          }
          var data = {files : files};
          var words = UTF8ToString(text);
          if (words) {
              data.text = words;
          }
          if (!navigator.canShare(data)) {
              return 0;
          }
          var end = function(outcome, reason) {
              var o = stringToNewUTF8(outcome);
              var r = stringToNewUTF8(reason);
              _am_web_share_ended(share, o, r);
              _free(o);
              _free(r);
          };
          navigator.share(data).then(
              function() { end("shared", ""); },
              function(e) { end(e && e.name == "AbortError" ? "cancelled" : "refused", String(e)); });
          return 1;
      });

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void am_web_share_ended(WebShare* share, const char* outcome,
                                                        const char* reason) {
    share->Ended(outcome, reason);
}

WebShare::~WebShare() = default;

void WebShare::Show(ShareSheet sheet) {
    // A held callback marks a share in progress; the second caller gets a failure of its own and
    // the first share goes on.
    if (completed) {
        if (sheet.completed) {
            sheet.completed({false, "the share sheet is already open"});
        }
        return;
    }
    completed = std::move(sheet.completed);
    files.clear();
    for (std::size_t i = 0; i < sheet.images.size(); ++i) {
        std::string name = "shared-" + std::to_string(i + 1) + ".jpg";
        if (!sheet.images[i]) {
            // One missing picture ends the whole share, and Complete drops those already encoded.
            Complete({false, "no picture for " + name});
            return;
        }
        Result<std::vector<std::uint8_t>> jpeg = ImageCodec::EncodeJpeg(*sheet.images[i], kJpegQuality);
        if (!jpeg) {
            Complete({false, "cannot encode " + name + ": " + jpeg.error()});
            return;
        }
        files.push_back({std::move(name), std::move(jpeg.value())});
    }
    std::string text;
    for (const std::string& line : sheet.texts) {
        text += (text.empty() ? "" : "\n") + line;
    }
    // Gathered only after the last push_back, since growing `files` can move its entries and leave
    // these pointers stale.
    std::vector<const char*> names;
    std::vector<const std::uint8_t*> bytes;
    std::vector<int> sizes;
    for (const File& file : files) {
        names.push_back(file.name.c_str());
        bytes.push_back(file.bytes.data());
        sizes.push_back(static_cast<int>(file.bytes.size()));
    }
    if (files.empty() || am_share_files(this, names.data(), bytes.data(), sizes.data(),
                                        static_cast<int>(files.size()), text.c_str()) == 0) {
        DownloadInstead();
    }
}

void WebShare::Ended(const std::string& outcome, const std::string& reason) {
    if (outcome == "shared") {
        Complete({true, ""});
    } else if (outcome == "cancelled") {
        Complete({false, "the share was cancelled"});
    } else {
        Log::Info("Share sheet refused the files (" + reason + "): downloading them instead");
        DownloadInstead();
    }
}

void WebShare::DownloadInstead() {
    // Stops at the first refusal, but earlier offers stand: if the second of three fails, the
    // first has already gone to the browser.
    for (const File& file : files) {
        if (Status offered = BrowserDownload::Offer(file.name, "image/jpeg", file.bytes); !offered) {
            Complete({false, offered.error()});
            return;
        }
    }
    Complete({true, ""});
}

void WebShare::Complete(ShareResult result) {
    files.clear();
    auto done = std::move(completed);
    // Cleared before the callback runs, so that it can call Show again without being told the
    // sheet is already open.
    completed = nullptr;
    if (done) {
        done(std::move(result));
    }
}
