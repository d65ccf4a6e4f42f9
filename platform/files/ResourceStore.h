#pragma once
// ResourceStore: the app's read-only resources in one directory, addressed by path without extension:
// "images/hair_3" is images/hair_3.png (or .jpg, .jpeg), "xml/avatar" is xml/avatar.txt (or .xml,
// .json). The tree is indexed once when the store opens, so probing an absent path is one hash lookup
// that opens no file. Paths match case-sensitively; extensions in any case.
//
// When one path has two files of the same kind, the earlier extension in the lists above wins and the
// store logs a warning when it opens. A path may have both a picture and a text.
//
// Pictures load as sprites over whole textures. The file is read and its header checked at load (a
// file that is not a readable PNG or JPEG header gives none, with an error naming it); pixels are
// decoded on first access (a failure then is logged naming the file and the texture reads
// transparent). Every load of a path returns the same sprite while anyone references it; the store
// keeps its own reference until Release(path) or ReleaseUnused().
//
// Pictures may also ship apart from the app (AddRemote): listed with their sizes, they count as
// found without a file and are fetched when first loaded; their sprites show them once they arrive.

#include "platform/base/Result.h"
#include "platform/files/ResourceFetcher.h"
#include "platform/pictures/Sprite.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ResourceStore {
  public:
    // A picture fetched on first use: its file below the resource folder and the size its header gives.
    struct RemotePicture {
        std::string file;
        int width = 0;
        int height = 0;
    };

    // Fails when the directory does not exist or cannot be listed.
    static Result<ResourceStore> Open(const std::filesystem::path& directory);

    bool Has(std::string_view path) const;
    // The whole text (a leading UTF-8 byte order mark removed); none when absent or unreadable.
    std::optional<std::string> LoadText(std::string_view path);
    // None when absent or not a picture.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // Whether LoadSprite(path) would give a picture, told from the file's header (its first few
    // kilobytes, the whole file only when the header runs on further): nothing is decoded or kept. A
    // file without a readable header is logged as LoadSprite logs it.
    bool HasPicture(std::string_view path);
    // Whether the index has a picture file for the path (no file is opened).
    bool HasPictureFile(std::string_view path) const;
    // HasPicture's check of several paths at once, their headers read over a few threads: per path
    // Ok, or the error HasPicture would log (nothing is logged here). Absent paths are errors too.
    std::vector<Status> ProbePictures(std::span<const std::string> paths);
    // Drops the store's own reference to a loaded picture; holders keep theirs.
    void Release(std::string_view path);
    // Drops every loaded picture that nothing outside the store references.
    void ReleaseUnused();

    // The listing of remote pictures, one a line: the file, its width and its height, apart by
    // spaces. Fails naming the first line that is not such a picture.
    static Result<std::vector<RemotePicture>> ParseRemoteListing(std::string_view text);
    // Adds the pictures to the index (a path the directory has keeps its own file) and fetches each
    // through `fetcher` when it is first loaded: LoadSprite gives at once a sprite over a texture that
    // awaits its bytes (Texture::Awaiting), which arrive later and are kept for later loads. A failed
    // fetch is logged naming the file and leaves the picture transparent; a load after the picture was
    // let go fetches it again.
    void AddRemote(std::vector<RemotePicture> pictures, std::unique_ptr<ResourceFetcher> fetcher);
    // Fetches started and not answered yet.
    int FetchesInFlight() const { return remote ? remote->inFlight : 0; }

    // Files opened since the store opened, and lazy picture decodes that have run (for tests).
    int FileOpenCount() const { return counters->fileOpens; }
    int DecodeCount() const { return counters->decodes; }

  private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <typename Value>
    using PathMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

    // The files behind one path; an empty path means none of that kind. Ranks order extensions.
    struct IndexEntry {
        std::filesystem::path picture;
        std::filesystem::path text;
        int pictureRank = 0;
        int textRank = 0;
        // A remote picture: its file below the root and its listed size (the picture path unused).
        std::string remoteFile;
        int remoteWidth = 0;
        int remoteHeight = 0;
    };
    struct CacheEntry {
        std::shared_ptr<Sprite> held; // the store's own reference
        std::weak_ptr<Sprite> sprite;
        std::weak_ptr<Texture> texture;
    };
    // Shared with the textures' decode observers, which may outlive the store.
    struct Counters {
        int fileOpens = 0;
        int decodes = 0;
    };

    // Shared with the fetches' answers, which may come after the store is gone.
    struct Remote {
        std::unique_ptr<ResourceFetcher> fetcher;
        PathMap<std::shared_ptr<const std::vector<uint8_t>>> arrived; // by path
        int inFlight = 0;
    };

    ResourceStore() = default;
    void AddToIndex(const std::filesystem::path& file);
    const IndexEntry* Find(std::string_view path) const;
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file, std::string name);
    std::shared_ptr<Texture> LoadRemoteTexture(std::string_view path, const IndexEntry& entry);

    std::filesystem::path root;
    PathMap<IndexEntry> index;
    PathMap<CacheEntry> cache;
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();
    std::shared_ptr<Remote> remote;
};
