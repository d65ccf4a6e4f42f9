/*
 * Packs an avatar's text into the fragment of a link and unpacks it again. Make deflates the text,
 * encodes it and puts the marker in front; Read goes back through FromBase64Url and Inflate, then
 * parses the result only to see that it reads, and returns the text itself. Each step of Read can
 * end it with its own message. The link's length is checked before decoding, the text's while it
 * inflates.
 */
#include "avatar/AvatarLink.h"

#include "avatar/AvatarFile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A character's position is its six-bit value. "-" and "_" stand where plain base64 has "+" and
// "/", which have meanings of their own in addresses.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int ValueOf(char c) {
    std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// compressBound gives the most room the output can need, and compress2 sets `length` to what it
// used. An empty result means failure, since even an empty text packs to a few bytes.
std::string Deflate(std::string_view text) {
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::string out(length, '\0');
    int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    out.resize(status == Z_OK ? length : 0);
    return out;
}

// At most `limit` bytes: a small link must not inflate into a huge text.
Result<std::string> Inflate(std::string_view bytes, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return MakeError("cannot unpack");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::array<char, 4096> chunk;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Checked after each chunk, so `out` passes the limit by at most 4096 bytes before the
        // unpacking stops.
        if (out.size() > limit) {
            inflateEnd(&stream);
            return MakeError("it unpacks to more than an avatar can be");
        }
        // Room left in the chunk shows that inflate has nothing more to give. With a full chunk
        // there may be output still waiting, so the loop goes on even without input.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            break; // the stream stops short of its end
        }
    }
    // Bytes left over after the end of the stream count as damage too.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        return MakeError("its packed text is damaged");
    }
    return out;
}

} // namespace

// The lowest `bits` places of the buffer hold what is not written yet; older bits drop out at the
// top unread. The single byte 77 gives 19, "T", and its last two bits, filled up with zeros, give
// 16, "Q".
std::string AvatarLink::Base64Url(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    if (bits > 0) {
        out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    }
    return out;
}

Result<std::string> AvatarLink::FromBase64Url(std::string_view text) {
    // Four characters carry three bytes. A single one left over holds six bits, too few for a
    // byte, so no encoder ends that way.
    if (text.size() % 4 == 1) {
        return MakeError("its text is cut short");
    }
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = ValueOf(c);
        if (value < 0) {
            return MakeError("it holds a character that no avatar link has");
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // Base64Url fills the last character up with zeros, so a set bit among the leftovers was not
    // written by it: "TQ" reads as the byte 77, "TR" is refused.
    if ((buffer & ((1u << bits) - 1)) != 0) {
        return MakeError("its text is cut short");
    }
    return out;
}

std::string AvatarLink::Make(std::string_view avatarText, std::string_view page) {
    page = page.substr(0, page.find('#'));
    return std::string(page) + "#" + std::string(kMarker) + Base64Url(Deflate(avatarText));
}

Result<std::string> AvatarLink::Read(std::string_view link) {
    if (link.size() > kMaxLink) {
        return MakeError("the link is far longer than an avatar link");
    }
    std::size_t hash = link.find('#');
    // With "#" as the last character, hash + 1 equals the size; substr allows that and gives an
    // empty view, which does not match the marker.
    if (hash == std::string_view::npos || link.substr(hash + 1, kMarker.size()) != kMarker) {
        return MakeError("the link holds no avatar");
    }
    std::string_view packed = link.substr(hash + 1 + kMarker.size());
    AM_TRY_ASSIGN(std::string bytes, FromBase64Url(packed));
    AM_TRY_ASSIGN(std::string text, Inflate(bytes, kMaxText));
    Result<AvatarRecord> record = AvatarFile::Parse(text);
    if (!record) {
        return MakeError("its avatar does not read: " + record.error());
    }
    if (!record->fault.empty()) {
        return MakeError("its avatar does not read: " + record->fault);
    }
    return text;
}
