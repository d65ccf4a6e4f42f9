/*
 * Matches each clipboard write with its callback by a number: SetText stores the callback and
 * passes the number to the page, and the promise's outcome later brings it back to Answered.
 */
#include "platform/native/web/WebClipboard.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// 0 when the page has no clipboard API; the answer comes through am_web_clipboard_answered.
EM_JS(int, am_write_clipboard, (WebClipboard * board, int id, const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
        return 0;
    }
    var answer = function(written, reason) {
        var r = stringToNewUTF8(reason);
        _am_web_clipboard_answered(board, id, written, r);
        _free(r);
    };
    navigator.clipboard.writeText(UTF8ToString(text))
        .then(
            function() { answer(1, ""); }, function(e) { answer(0, String(e)); });
    return 1;
});

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void am_web_clipboard_answered(WebClipboard* board, int id, int written,
                                                               const char* reason) {
    board->Answered(id, written != 0, reason);
}

void WebClipboard::SetText(const std::string& text, Done done) {
    const int id = ++lastId;
    // Stored before the call, because without a clipboard API Answered runs right here and must
    // find the entry.
    waiting.emplace(id, std::move(done));
    if (am_write_clipboard(this, id, text.c_str()) == 0) {
        Answered(id, false, "this page has no clipboard (it is not served over https or from this computer)");
    }
}

void WebClipboard::Answered(int id, bool written, const std::string& reason) {
    auto found = waiting.find(id);
    if (found == waiting.end()) {
        return;
    }
    Done done = std::move(found->second);
    // Removed before the callback runs, so a write is answered once and the callback may itself
    // call SetText.
    waiting.erase(found);
    done(written ? Status::Ok() : Status(MakeError("the browser refused the clipboard: " + reason)));
}
