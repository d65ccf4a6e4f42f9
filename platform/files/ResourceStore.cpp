/*
 * Finds pictures and texts by their path without extension and turns pictures into sprites. Open
 * walks a directory to fill the index, and AddRemote adds listed pictures that the directory
 * lacks. LoadSprite goes from the index to the cache, and from there to a local file or a fetch
 * whose bytes arrive later. The cache holds one strong reference to a sprite besides weak ones to
 * it and its texture; Release and ReleaseUnused drop the strong one. Fetch callbacks reach shared
 * state through weak pointers, so they may outlast the store.
 */
#include "platform/files/ResourceStore.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/threads/ParallelFor.h"
#include "platform/threads/UsableCpus.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The order is the preference when two files share a path: ".png" has rank 1 and beats ".jpg" with
// rank 2.
constexpr std::array<std::string_view, 3> kPictureExtensions = {".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 3> kTextExtensions = {".txt", ".xml", ".json"};
// Enough for the chunks before a PNG's image data and a JPEG's markers before its frame header, as
// the pictures of a catalogue have them; a longer header is read whole.
constexpr size_t kHeaderProbeBytes = 4096;
// Header reads are short waits on the file system: a few threads share many of them.
constexpr size_t kProbeThreads = 8;
// Sets how fast the thread count grows: 40 reads ask for 40 / 16 + 1 = 3 threads, before the caps
// of kProbeThreads and the usable CPUs.
constexpr size_t kProbesPerThread = 16;

// 1-based position of the extension in the list, 0 when it is not there.
template <size_t N> int RankOf(const std::array<std::string_view, N>& list, std::string_view extension) {
    auto found = std::find(list.begin(), list.end(), extension);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin()) + 1;
}

// Changes ASCII letters alone, whatever the locale, and leaves the bytes of UTF-8 names as they
// are. The length stays the same, which AddToIndex relies on when it cuts the extension off.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// "hair/long/03" gives "03"; a path without a slash is returned whole.
std::string LastComponent(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

template <typename Buffer> Result<Buffer> ReadWholeFile(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(file.c_str(), "rb"));
    if (!handle) {
        return MakeError("cannot open resource file " + file.string() + ": " + std::strerror(errno));
    }
    Buffer data;
    std::array<char, 64 * 1024> chunk;
    size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), handle.get())) > 0) {
        data.insert(data.end(), chunk.data(), chunk.data() + got);
    }
    // fread returns 0 both at the end of the file and on an error, so the two are told apart here.
    if (std::ferror(handle.get())) {
        return MakeError("cannot read resource file " + file.string() + ": " + std::strerror(errno));
    }
    return data;
}

// The file's path below the root, with '/' between components. The listing builds each path as the
// root followed by its components, so this is a cut of the text (lexically_relative, far slower, where
// it is not).
std::string RelativeKey(const std::string& root, const std::filesystem::path& file) {
    const std::string& path = file.native();
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
        size_t start = root.size();
        while (start < path.size() && path[start] == '/') {
            ++start;
        }
        // Guards against a root that is merely a prefix of the text: with root "/res",
        // "/res/hair/a.png" gives "hair/a.png", but "/resources/a.png" has no slash after the
        // prefix and must not become "ources/a.png". A root written with its own final slash needs
        // no further one.
        if (start > root.size() || root.ends_with('/')) {
            return path.substr(start);
        }
    }
    return file.lexically_relative(root).generic_string();
}

// The start of a file, up to `limit` bytes (fewer when the file is shorter): one open, one read.
Result<std::vector<uint8_t>> ReadFileStart(const std::filesystem::path& file, size_t limit) {
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return MakeError("cannot open resource file " + file.string() + ": " + std::strerror(errno));
    }
    std::vector<uint8_t> data(limit);
    size_t got = 0;
    // One read may return fewer bytes than asked for, so it goes on until the limit or the end of
    // the file.
    while (got < limit) {
        const ssize_t n = ::read(handle, data.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // close may change errno, so the reason is kept before it.
            const int error = errno;
            ::close(handle);
            return MakeError("cannot read resource file " + file.string() + ": " + std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        got += size_t(n);
    }
    ::close(handle);
    // Cuts the unused zero bytes, so that a size below `limit` tells ProbeHeader that it has the
    // whole file.
    data.resize(got);
    return data;
}

// Whether the file starts with a readable PNG or JPEG header: read from its first kilobytes, or
// whole when the header runs on further. The error names the file as a load's does.
Status ProbeHeader(const std::filesystem::path& file) {
    Result<std::vector<uint8_t>> start = ReadFileStart(file, kHeaderProbeBytes);
    // The second read is for a file that filled the probe and may go on beyond it. A shorter file
    // is already here in full, and reading it again would give the same answer.
    if (start && start->size() == kHeaderProbeBytes && !ImageCodec::ReadImageInfo(*start, file.string())) {
        start = ReadWholeFile<std::vector<uint8_t>>(file);
    }
    // Covers a failure of either read, since the second one replaces `start`.
    if (!start) {
        return MakeError(start.error());
    }
    if (Result<ImageInfo> info = ImageCodec::ReadImageInfo(*start, file.string()); !info) {
        return MakeError(info.error());
    }
    return Status::Ok();
}

// Keeps the better-ranked of two files for one path, warning about the other.
void Choose(std::filesystem::path& current, int& currentRank, const std::filesystem::path& file, int rank,
            const std::string& key) {
    // A lower rank wins: a ".png" found after a ".jpg" takes its place. On equal ranks, such as
    // "a.png" and "a.PNG", the first one listed stays.
    if (!current.empty()) {
        const std::filesystem::path& winner = rank < currentRank ? file : current;
        Log::Warning("resource " + key + " has both " + current.filename().string() + " and " +
                     file.filename().string() + "; using " + winner.filename().string());
        if (rank >= currentRank) {
            return;
        }
    }
    current = file;
    currentRank = rank;
}

} // namespace

Result<ResourceStore> ResourceStore::Open(const std::filesystem::path& directory) {
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        return MakeError("resource directory " + directory.string() + " not found");
    }
    ResourceStore store;
    // Kept exactly as given, because the listing's paths begin with this text and RelativeKey cuts
    // it off.
    store.root = directory;
    namespace fs = std::filesystem;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return MakeError("cannot list resource directory " + directory.string() + ": " + error.message());
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            Log::Warning("listing of resource directory " + directory.string() +
                         " stopped: " + error.message());
            break;
        }
        if (it->is_regular_file(error)) {
            store.AddToIndex(it->path());
        }
    }
    return store;
}

void ResourceStore::AddToIndex(const std::filesystem::path& file) {
    std::string extension = Lowercase(file.extension().string());
    int pictureRank = RankOf(kPictureExtensions, extension);
    int textRank = RankOf(kTextExtensions, extension);
    // Files of other kinds stay out of the index, so Has does not find them.
    if (pictureRank == 0 && textRank == 0) {
        return;
    }
    std::string key = RelativeKey(root.native(), file);
    // `extension` is the lowercase copy, but its length is that of the original: "hair/a.PNG"
    // becomes "hair/a".
    key.resize(key.size() - extension.size());
    // A picture and a text may share one key: "hair/a.png" and "hair/a.txt" fill separate slots of
    // the same entry and do not compete.
    IndexEntry& entry = index[key];
    if (pictureRank != 0) {
        Choose(entry.picture, entry.pictureRank, file, pictureRank, key);
    } else {
        Choose(entry.text, entry.textRank, file, textRank, key);
    }
}

const ResourceStore::IndexEntry* ResourceStore::Find(std::string_view path) const {
    auto found = index.find(path);
    return found == index.end() ? nullptr : &found->second;
}

// True for a text as well as for a picture; HasPictureFile asks about pictures alone.
bool ResourceStore::Has(std::string_view path) const {
    return Find(path) != nullptr;
}

// Texts are not cached, so each call reads the file again. A path without a text gives nullopt
// silently, while a failed read is logged as well.
std::optional<std::string> ResourceStore::LoadText(std::string_view path) {
    const IndexEntry* entry = Find(path);
    if (entry == nullptr || entry->text.empty()) {
        return std::nullopt;
    }
    ++counters->fileOpens;
    Result<std::string> text = ReadWholeFile<std::string>(entry->text);
    if (!text) {
        Log::Error(text.error());
        return std::nullopt;
    }
    // Drops a UTF-8 byte order mark, which would otherwise be the first character callers see.
    if (text->starts_with("\xEF\xBB\xBF")) {
        text->erase(0, 3);
    }
    return std::move(*text);
}

std::shared_ptr<Texture> ResourceStore::LoadTexture(const std::filesystem::path& file, std::string name) {
    // Counted before the attempt, so a file that fails to open counts too.
    ++counters->fileOpens;
    Result<std::vector<uint8_t>> bytes = ReadWholeFile<std::vector<uint8_t>>(file);
    if (!bytes) {
        Log::Error(bytes.error());
        return nullptr;
    }
    Result<Texture> texture = Texture::FromEncoded(std::move(*bytes), std::move(name), file.string());
    if (!texture) {
        Log::Error(texture.error());
        return nullptr;
    }
    // The observer captures the counters and not the store, because the store can be moved, as
    // Open does when it returns it.
    texture->SetDecodeObserver([counters = counters](const Status&) { ++counters->decodes; });
    return std::make_shared<Texture>(std::move(*texture));
}

namespace {

// What a remote picture's answer is checked against.
struct Listed {
    int width;
    int height;
    TextureFormat format;
    std::string origin;
};

} // namespace

// The bytes of a picture that arrived before are used again; else the picture awaits a fetch.
std::shared_ptr<Texture> ResourceStore::LoadRemoteTexture(std::string_view path, const IndexEntry& entry) {
    const std::string origin = entry.picture.string();
    // Bytes are stored under this path once a fetch has delivered them and they passed their
    // check, so a picture released and loaded again costs a decode but no second fetch.
    if (auto arrived = remote->arrived.find(path); arrived != remote->arrived.end()) {
        Result<Texture> texture = Texture::FromEncoded(*arrived->second, LastComponent(path), origin);
        if (!texture) {
            Log::Error(texture.error());
            return nullptr;
        }
        texture->SetDecodeObserver([counters = counters](const Status&) { ++counters->decodes; });
        return std::make_shared<Texture>(std::move(*texture));
    }
    // The format has to be settled before any byte is here, so it is taken from the extension:
    // ".png" stands for RGBA32, the JPEG extensions for RGB24.
    const TextureFormat format =
        Lowercase(std::filesystem::path(entry.remoteFile).extension().string()) == ".png"
            ? TextureFormat::RGBA32
            : TextureFormat::RGB24;
    auto texture = std::make_shared<Texture>(
        Texture::Awaiting(entry.remoteWidth, entry.remoteHeight, format, LastComponent(path), origin));
    texture->SetDecodeObserver([counters = counters](const Status&) { ++counters->decodes; });
    // Raised before the fetch starts and lowered first thing in the callback, on success and
    // failure alike.
    ++remote->inFlight;
    // Both pointers are weak, so a pending fetch keeps neither the store's state nor an abandoned
    // texture alive. A strong one to the state would form a ring, as the state owns the fetcher
    // and the fetcher may hold the callback.
    std::weak_ptr<Remote> state = remote;
    std::weak_ptr<Texture> awaiting = texture;
    // Copied out of the entry, because the callback runs later, when the index may have changed or
    // be gone.
    const Listed listed{entry.remoteWidth, entry.remoteHeight, format, origin};
    remote->fetcher->Fetch(entry.remoteFile, [state, awaiting, key = std::string(path),
                                              file = entry.remoteFile,
                                              listed](Result<std::vector<uint8_t>> bytes) {
        std::shared_ptr<Remote> store = state.lock();
        if (store) {
            --store->inFlight;
        }
        // Empty when the last user of the picture let go of it while the fetch was under way.
        std::shared_ptr<Texture> texture = awaiting.lock();
        if (!bytes) {
            const std::string error = "cannot fetch resource " + file + ": " + bytes.error();
            // A waiting texture is told of the failure; with none left, the log is the one place
            // to report it.
            if (texture) {
                texture->Miss(error);
            } else {
                Log::Error(error);
            }
            return;
        }
        auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        // Kept also when nobody waits any more (the next load of the picture needs no fetch), once
        // they pass the check a waiting texture would make.
        Status arrived = Status::Ok();
        // A waiting texture checks the bytes as it takes them in. With none, ReadListed compares
        // them with the listed size and format, and its error is logged here.
        if (texture) {
            arrived = texture->Arrive(*kept);
        } else if (Result<ImageInfo> info =
                       Texture::ReadListed(*kept, listed.width, listed.height, listed.format, listed.origin);
                   !info) {
            Log::Error(info.error());
            arrived = MakeError(info.error());
        }
        // Refused bytes are not kept, so a later load fetches again instead of meeting the same
        // bad data. Two fetches of one path can overlap when a picture is dropped and loaded
        // again; the later arrival then replaces the earlier.
        if (store && arrived) {
            store->arrived.insert_or_assign(key, std::move(kept));
        }
    });
    // Returned before its bytes are here; its size and format come from the listing.
    return texture;
}

std::shared_ptr<Sprite> ResourceStore::LoadSprite(std::string_view path) {
    const IndexEntry* entry = Find(path);
    if (entry == nullptr || entry->picture.empty()) {
        return nullptr;
    }
    auto cached = cache.find(path);
    if (cached != cache.end()) {
        CacheEntry& known = cached->second;
        if (std::shared_ptr<Sprite> sprite = known.sprite.lock()) {
            // Takes the strong reference again, which Release may have dropped while a caller
            // still used the sprite.
            known.held = sprite;
            return sprite;
        }
    }
    // The sprite may be gone while something else still holds its texture; a new sprite is then
    // made around that texture, without a second read or decode.
    std::shared_ptr<Texture> texture = cached != cache.end() ? cached->second.texture.lock() : nullptr;
    if (!texture) {
        texture = entry->remoteFile.empty() ? LoadTexture(entry->picture, LastComponent(path))
                                            : LoadRemoteTexture(path, *entry);
    }
    // Failures are not cached, so the next call tries the file again.
    if (!texture) {
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
    cache.insert_or_assign(std::string(path), CacheEntry{sprite, sprite, texture});
    return sprite;
}

bool ResourceStore::HasPicture(std::string_view path) {
    // Asked first so that a path without a picture is a quiet false; ProbePictures would report it
    // as an error, which is logged below.
    if (!HasPictureFile(path)) {
        return false;
    }
    const std::string paths[] = {std::string(path)};
    Status probed = ProbePictures(paths).front();
    if (!probed) {
        Log::Error(probed.error());
    }
    return probed.ok();
}

bool ResourceStore::HasPictureFile(std::string_view path) const {
    const IndexEntry* entry = Find(path);
    return entry != nullptr && !entry->picture.empty();
}

std::vector<Status> ResourceStore::ProbePictures(std::span<const std::string> paths) {
    // results[i] belongs to paths[i]. Entries start as Ok, and those that need no read stay so:
    // remote pictures and pictures whose texture is still alive.
    std::vector<Status> results(paths.size(), Status::Ok());
    std::vector<std::pair<size_t, const std::filesystem::path*>> reads;
    for (size_t i = 0; i < paths.size(); ++i) {
        const IndexEntry* entry = Find(paths[i]);
        if (entry == nullptr || entry->picture.empty()) {
            results[i] = MakeError("no picture " + paths[i]);
        } else if (!entry->remoteFile.empty()) {
            continue; // its listing comes from the header; the bytes are checked when they arrive
        } else if (auto cached = cache.find(paths[i]);
                   cached == cache.end() || cached->second.texture.expired()) {
            // Remembers the place in `results` beside the file, as skipped paths make the two
            // lists differ. The pointer into the index stays good because nothing changes the
            // index before the reads are done.
            reads.emplace_back(i, &entry->picture);
        }
    }
    // Added up here on the calling thread, so the workers leave the counters alone. A file whose
    // long header takes a second read still counts once.
    counters->fileOpens += static_cast<int>(reads.size());
    // Each worker writes only the results of the reads it takes.
    const unsigned threads = static_cast<unsigned>(
        std::min<size_t>({kProbeThreads, UsableCpus::Count(), reads.size() / kProbesPerThread + 1}));
    ParallelFor::Run(reads.size(), threads,
                     [&](size_t k, unsigned) { results[reads[k].first] = ProbeHeader(*reads[k].second); });
    return results;
}

// Reads one picture a line, such as "hair/a.png 256 512". The first bad line fails the whole
// listing, so a caller does not get half of it.
Result<std::vector<ResourceStore::RemotePicture>> ResourceStore::ParseRemoteListing(std::string_view text) {
    std::vector<RemotePicture> pictures;
    int number = 0;
    while (!text.empty()) {
        // Without a final line feed find gives npos, and the minimum makes that the end of the
        // text.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank lines are counted too, so the number in an error matches the line in the listing.
        ++number;
        if (line.empty()) {
            continue;
        }
        RemotePicture picture;
        // Cleared: a line of white space alone converts nothing, and the file name is read anyway.
        char file[1024] = {};
        // Catches anything after the height: "a.png 10 20 x" converts 4 items and is refused,
        // "a.png 10 20" converts 3. A carriage return at the end is white space and does no harm.
        char rest = 0;
        const int read =
            std::sscanf(line.c_str(), "%1023s %d %d %c", file, &picture.width, &picture.height, &rest);
        const bool sized = picture.width >= 1 && picture.width <= Texture::kMaxDimension &&
                           picture.height >= 1 && picture.height <= Texture::kMaxDimension;
        picture.file = file;
        const std::string extension =
            read >= 1 ? Lowercase(std::filesystem::path(picture.file).extension().string()) : "";
        // A leading slash would make `root / file` in AddRemote drop the root, and ".." could
        // climb out of it. The search is for the two dots anywhere, so "a..b.png" is refused as
        // well.
        if (read != 3 || !sized || RankOf(kPictureExtensions, extension) == 0 ||
            picture.file.starts_with('/') || picture.file.find("..") != std::string::npos) {
            return MakeError("remote resource listing, line " + std::to_string(number) + ": \"" + line +
                             "\" is not a picture file with its width and height");
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void ResourceStore::AddRemote(std::vector<RemotePicture> pictures, std::unique_ptr<ResourceFetcher> fetcher) {
    if (!remote) {
        remote = std::make_shared<Remote>();
    }
    // A later call replaces the fetcher for further loads, while bytes that have already arrived
    // stay usable.
    remote->fetcher = std::move(fetcher);
    for (RemotePicture& picture : pictures) {
        // Cuts the extension as AddToIndex does, so that "hair/a.png" from the listing meets the
        // directory's "hair/a".
        std::string key = picture.file.substr(
            0, picture.file.size() - std::filesystem::path(picture.file).extension().string().size());
        IndexEntry& entry = index[key];
        // A picture without a remote file came from the directory and wins. One from an earlier
        // listing has a remote file and is overwritten.
        if (!entry.picture.empty() && entry.remoteFile.empty()) {
            continue; // the directory has it
        }
        // Loads and probes do not open this path for a remote picture; it marks the entry as
        // having a picture and names it in messages.
        entry.picture = root / picture.file;
        entry.pictureRank = RankOf(kPictureExtensions, Lowercase(entry.picture.extension().string()));
        // Moved only now, because the key and the path above are built from it.
        entry.remoteFile = std::move(picture.file);
        entry.remoteWidth = picture.width;
        entry.remoteHeight = picture.height;
    }
}

void ResourceStore::Release(std::string_view path) {
    auto cached = cache.find(path);
    if (cached == cache.end()) {
        return;
    }
    cached->second.held.reset();
    // The entry stays while the texture is in use elsewhere, so that the next LoadSprite can find
    // and share it.
    if (cached->second.texture.expired()) {
        cache.erase(cached);
    }
}

void ResourceStore::ReleaseUnused() {
    for (auto it = cache.begin(); it != cache.end();) {
        CacheEntry& entry = it->second;
        // A count of 1 on the sprite means that the cache alone holds it. The texture must have a
        // single owner too, so a sprite whose texture is used elsewhere stays held.
        if (entry.held && entry.held.use_count() == 1 && entry.held->texture().use_count() == 1) {
            entry.held.reset();
        }
        // Also clears entries that an earlier Release left behind because their texture was then
        // still in use. erase gives the next position, as the old iterator is no longer valid.
        it = entry.texture.expired() ? cache.erase(it) : std::next(it);
    }
}
