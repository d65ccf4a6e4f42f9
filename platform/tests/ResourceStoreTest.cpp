#include "platform/files/ResourceStore.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A resource tree in a fresh temporary directory, removed after each test.
class ResourceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& relative, const std::string& text) {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A w x h PNG filled with one colour.
    void WritePicture(const std::string& relative, int w, int h, RgbaColor color) {
        Texture texture(w, h);
        texture.SetPixels(std::vector<RgbaColor>(static_cast<size_t>(w * h), color));
        Write(relative, *ImageCodec::EncodePng(texture));
    }
    ResourceStore OpenStore() {
        Result<ResourceStore> store = ResourceStore::Open(root);
        EXPECT_TRUE(store.ok()) << store.error();
        return std::move(*store);
    }

    fs::path root;
};

const RgbaColor kRed{1, 0, 0, 1};

// Fetches that the test answers by hand, in any order; the answers outlive the store.
struct HandFetches {
    std::vector<std::pair<std::string, ResourceFetcher::Done>> asked;

    void Answer(size_t i, Result<std::vector<uint8_t>> bytes) { asked.at(i).second(std::move(bytes)); }
};

class HandFetcher : public ResourceFetcher {
  public:
    explicit HandFetcher(std::shared_ptr<HandFetches> fetches) : fetches(std::move(fetches)) {}
    void Fetch(const std::string& file, Done done) override {
        fetches->asked.emplace_back(file, std::move(done));
    }

  private:
    std::shared_ptr<HandFetches> fetches;
};

std::vector<uint8_t> RedPng(int w, int h) {
    Texture texture(w, h);
    texture.SetPixels(std::vector<RgbaColor>(static_cast<size_t>(w * h), kRed));
    return *ImageCodec::EncodePng(texture);
}

} // namespace

TEST_F(ResourceStoreTest, OpeningAMissingDirectoryFails) {
    Result<ResourceStore> store = ResourceStore::Open(root / "nowhere");
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find("nowhere"), std::string::npos);
}

TEST_F(ResourceStoreTest, TextsAreFoundByPathWithoutExtension) {
    WriteText("images/sizes.txt", "hair_0 1 2 3\n");
    WriteText("xml/avatar.xml", "<parts/>");
    WriteText("Localization/strings-en.xml", "\xEF\xBB\xBF<strings/>");
    WriteText("notes/readme.md", "ignored");
    WritePicture("images/hair_0.png", 2, 2, kRed);
    ResourceStore store = OpenStore();
    EXPECT_EQ(store.LoadText("images/sizes"), "hair_0 1 2 3\n");
    EXPECT_EQ(store.LoadText("xml/avatar"), "<parts/>");
    EXPECT_EQ(store.LoadText("Localization/strings-en"), "<strings/>"); // byte order mark removed
    EXPECT_EQ(store.LoadText("xml/avatar.xml"), std::nullopt);          // paths carry no extension
    EXPECT_EQ(store.LoadText("images/hair_0"), std::nullopt);           // a picture, not a text
    EXPECT_EQ(store.LoadText("notes/readme"), std::nullopt);
    EXPECT_EQ(store.LoadText("xml/Avatar"), std::nullopt);
    EXPECT_TRUE(store.Has("images/hair_0"));
    EXPECT_FALSE(store.Has("notes/readme"));
}

TEST_F(ResourceStoreTest, PathsAreTheSameHoweverTheDirectoryIsSpelled) {
    WriteText("xml/deep/avatar.xml", "<parts/>");
    WritePicture("p/hair_0.png", 2, 2, kRed);
    for (const std::string& spelling :
         {root.string(), root.string() + "/", root.string() + "//", (root / "xml" / "..").string()}) {
        Result<ResourceStore> store = ResourceStore::Open(spelling);
        ASSERT_TRUE(store.ok()) << store.error();
        EXPECT_EQ(store->LoadText("xml/deep/avatar"), "<parts/>") << spelling;
        EXPECT_TRUE(store->HasPicture("p/hair_0")) << spelling;
    }
}

TEST_F(ResourceStoreTest, ProbingMissingPathsOpensNoFile) {
    WritePicture("p/hair_0.png", 4, 4, kRed);
    WritePicture("p/hair_1.png", 4, 4, kRed);
    ResourceStore store = OpenStore();
    for (int i = 2; i < 1002; ++i) {
        std::string path = "p/hair_" + std::to_string(i);
        ASSERT_FALSE(store.Has(path));
        ASSERT_EQ(store.LoadSprite(path), nullptr);
        ASSERT_EQ(store.LoadText(path), std::nullopt);
    }
    EXPECT_EQ(store.FileOpenCount(), 0);
    EXPECT_NE(store.LoadSprite("p/hair_1"), nullptr);
    EXPECT_EQ(store.FileOpenCount(), 1);
}

TEST_F(ResourceStoreTest, SpriteCoversTheWholeTextureAndDecodesOnFirstPixelAccess) {
    WritePicture("images/hair_3.png", 6, 4, kRed);
    ResourceStore store = OpenStore();
    std::shared_ptr<Sprite> sprite = store.LoadSprite("images/hair_3");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "hair_3");
    EXPECT_EQ(sprite->texture()->name(), "hair_3");
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 6, 4}));
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
    EXPECT_EQ(sprite->NativeSize(), (Vec2{6, 4}));
    EXPECT_FALSE(sprite->texture()->IsDecoded());
    EXPECT_EQ(store.DecodeCount(), 0);
    EXPECT_EQ(sprite->texture()->GetPixel(5, 3), kRed);
    EXPECT_EQ(sprite->texture()->GetPixel(0, 0), kRed);
    EXPECT_EQ(store.DecodeCount(), 1);
}

TEST_F(ResourceStoreTest, LoadsOfOnePathShareOneTextureWhileReferenced) {
    WritePicture("images/hair_0.png", 2, 2, kRed);
    ResourceStore store = OpenStore();
    std::shared_ptr<Sprite> first = store.LoadSprite("images/hair_0");
    std::shared_ptr<Sprite> second = store.LoadSprite("images/hair_0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    first->texture()->GetPixels();
    second->texture()->GetPixels();
    EXPECT_EQ(store.FileOpenCount(), 1);
    EXPECT_EQ(store.DecodeCount(), 1);

    // Released by the store but still held here: the next load shares it again.
    store.Release("images/hair_0");
    EXPECT_EQ(store.LoadSprite("images/hair_0"), first);
    EXPECT_EQ(store.FileOpenCount(), 1);
}

TEST_F(ResourceStoreTest, ReleaseFreesWhatNobodyElseHolds) {
    WritePicture("p/hair_0.png", 2, 2, kRed);
    ResourceStore store = OpenStore();
    std::weak_ptr<Texture> probe = store.LoadSprite("p/hair_0")->texture();
    EXPECT_FALSE(probe.expired()); // the store keeps its own reference
    store.Release("p/hair_0");
    EXPECT_TRUE(probe.expired());
    ASSERT_NE(store.LoadSprite("p/hair_0"), nullptr);
    EXPECT_EQ(store.FileOpenCount(), 2);
}

TEST_F(ResourceStoreTest, ReleaseUnusedKeepsEverythingStillReferenced) {
    WritePicture("images/a.png", 2, 2, kRed);
    WritePicture("images/b.png", 2, 2, kRed);
    WritePicture("images/c.png", 2, 2, kRed);
    ResourceStore store = OpenStore();
    std::shared_ptr<Sprite> heldSprite = store.LoadSprite("images/a");
    std::shared_ptr<Texture> heldTexture = store.LoadSprite("images/b")->texture();
    std::weak_ptr<Texture> unused = store.LoadSprite("images/c")->texture();
    store.ReleaseUnused();
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(store.LoadSprite("images/a"), heldSprite);
    EXPECT_EQ(store.LoadSprite("images/b")->texture(), heldTexture);
    EXPECT_EQ(store.FileOpenCount(), 3);
    ASSERT_NE(store.LoadSprite("images/c"), nullptr);
    EXPECT_EQ(store.FileOpenCount(), 4);
}

TEST_F(ResourceStoreTest, PngWinsOverJpegForOnePathWithAWarning) {
    WritePicture("images/dup.png", 3, 3, kRed);
    Texture other(5, 5, TextureFormat::RGB24);
    Write("images/dup.jpg", *ImageCodec::EncodeJpeg(other));
    Write("images/only.JPEG", *ImageCodec::EncodeJpeg(other));
    LogCapture log;
    ResourceStore store = OpenStore();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "images/dup has both"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "using dup.png"));
    std::shared_ptr<Sprite> dup = store.LoadSprite("images/dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->texture()->width(), 3);
    std::shared_ptr<Sprite> only = store.LoadSprite("images/only");
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->texture()->format(), TextureFormat::RGB24);
}

TEST_F(ResourceStoreTest, BadPicturesAndUnreadableFilesLogTheirFile) {
    Write("images/garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    Texture picture(16, 16);
    std::vector<uint8_t> png = *ImageCodec::EncodePng(picture, {0, PngFilter::None});
    png.resize(png.size() / 2);
    Write("images/cut.png", png);
    WriteText("xml/avatar.xml", "<parts/>");
    ResourceStore store = OpenStore();
    fs::remove(root / "xml/avatar.xml");

    LogCapture log;
    EXPECT_EQ(store.LoadSprite("images/garbage"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "garbage.png"));

    std::shared_ptr<Sprite> cut = store.LoadSprite("images/cut"); // the header is fine
    ASSERT_NE(cut, nullptr);
    Status decoded = cut->texture()->EnsureDecoded();
    EXPECT_FALSE(decoded.ok());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cut.png"));
    EXPECT_EQ(store.DecodeCount(), 1);

    EXPECT_EQ(store.LoadText("xml/avatar"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "avatar.xml"));
}

// The header probe answers as a load would, logs what a load logs, and keeps and decodes nothing.
TEST_F(ResourceStoreTest, HasPictureAnswersAsALoadWouldFromTheHeaderAlone) {
    WritePicture("p/good.png", 8, 8, kRed);
    Write("p/good_photo.jpg", *ImageCodec::EncodeJpeg(Texture(8, 8, TextureFormat::RGB24)));
    Write("p/garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    Write("p/empty.png", {});
    std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(16, 16), {0, PngFilter::None});
    Write("p/cut.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))); // pixels cut
    // A text chunk of 20 000 bytes before the image data: the header runs past the first read.
    std::vector<uint8_t> longHeader(png.begin(), png.begin() + 33);
    const uint32_t textLength = 20000;
    for (int shift = 24; shift >= 0; shift -= 8) {
        longHeader.push_back(uint8_t(textLength >> shift));
    }
    longHeader.insert(longHeader.end(), {'t', 'E', 'X', 't'});
    longHeader.insert(longHeader.end(), textLength + 4, 'x'); // its CRC is not checked for ancillary data
    longHeader.insert(longHeader.end(), png.begin() + 33, png.end());
    Write("p/long_header.png", longHeader);
    std::vector<uint8_t> bigGarbage(50000, 'g');
    Write("p/big_garbage.png", bigGarbage);
    ResourceStore store = OpenStore();

    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {{"p/good", true},         {"p/good_photo", true}, {"p/cut", true},
                          {"p/long_header", true},  {"p/garbage", false},   {"p/empty", false},
                          {"p/big_garbage", false}, {"p/absent", false}};
    for (const Case& c : cases) {
        LogCapture probeLog;
        const int opened = store.FileOpenCount();
        EXPECT_EQ(store.HasPicture(c.path), c.found) << c.path;
        EXPECT_EQ(store.FileOpenCount() - opened, std::string(c.path) == "p/absent" ? 0 : 1) << c.path;
        std::vector<LogLine> probed = probeLog.Lines();
        probeLog.Clear();
        EXPECT_EQ(store.LoadSprite(c.path) != nullptr, c.found) << c.path;
        ASSERT_EQ(probed.size(), probeLog.Lines().size()) << c.path;
        for (size_t i = 0; i < probed.size(); ++i) {
            EXPECT_EQ(probed[i].level, LogLevel::Error) << c.path;
            EXPECT_EQ(probed[i].text, probeLog.Lines()[i].text) << c.path;
        }
        store.Release(c.path);
    }
    EXPECT_EQ(store.DecodeCount(), 0);

    // Many at once, read over several threads: the same answers in order, the errors as logged.
    std::vector<std::string> paths;
    std::vector<const Case*> expected;
    for (int round = 0; round < 10; ++round) {
        for (const Case& c : cases) {
            paths.push_back(c.path);
            expected.push_back(&c);
        }
    }
    LogCapture quiet;
    const int opened = store.FileOpenCount();
    std::vector<Status> probed = store.ProbePictures(paths);
    ASSERT_EQ(probed.size(), paths.size());
    EXPECT_TRUE(quiet.Lines().empty()) << "a batch of probes logs nothing itself";
    EXPECT_EQ(store.FileOpenCount() - opened, 70) << "seven files ten times; the absent one opens none";
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(probed[i].ok(), expected[i]->found) << paths[i];
        if (!probed[i].ok() && paths[i] != "p/absent") {
            EXPECT_NE(probed[i].error().find(paths[i].substr(2)), std::string::npos) << probed[i].error();
        }
    }
}

TEST(ResourceStoreListingTest, TheRemoteListingGivesEachPictureWithItsSizeOrNamesTheBadLine) {
    Result<std::vector<ResourceStore::RemotePicture>> listing =
        ResourceStore::ParseRemoteListing("images/hair_3.png 512 480\n\np/hair_3.jpg 96 96\n");
    ASSERT_TRUE(listing.ok()) << listing.error();
    ASSERT_EQ(listing->size(), 2u);
    EXPECT_EQ((*listing)[0].file, "images/hair_3.png");
    EXPECT_EQ((*listing)[0].width, 512);
    EXPECT_EQ((*listing)[0].height, 480);
    EXPECT_EQ((*listing)[1].file, "p/hair_3.jpg");

    for (const char* bad :
         {"images/a.png 5", "images/a.png 0 5", "images/a.png 5 5 5", "images/a.txt 5 5", "../a.png 5 5",
          "/a.png 5 5", "images/a.png 99999 5", "images/a.png five 5", "   ", "\r"}) {
        Result<std::vector<ResourceStore::RemotePicture>> parsed =
            ResourceStore::ParseRemoteListing(std::string("images/ok.png 1 1\n") + bad + "\n");
        ASSERT_FALSE(parsed.ok()) << bad;
        EXPECT_NE(parsed.error().find("line 2"), std::string::npos) << parsed.error();
    }
    // White space alone on the first line: nothing read before it leaves a name to fall back on.
    Result<std::vector<ResourceStore::RemotePicture>> blank =
        ResourceStore::ParseRemoteListing(" \r\nimages/a.png 1 1\n");
    ASSERT_FALSE(blank.ok());
    EXPECT_NE(blank.error().find("line 1"), std::string::npos) << blank.error();
}

// The browser build's part pictures: listed, counted as found without a file, fetched once when
// first loaded, shown once they arrive, kept for the next load.
TEST_F(ResourceStoreTest, ARemotePictureIsFetchedOnFirstLoadAndShownWhenItArrives) {
    WritePicture("images/hair_0.png", 2, 2, kRed);
    ResourceStore store = OpenStore();
    auto fetches = std::make_shared<HandFetches>();
    store.AddRemote({{"images/hair_0.png", 9, 9}, {"images/hair_1.png", 4, 3}, {"p/hair_1.png", 2, 2}},
                    std::make_unique<HandFetcher>(fetches));
    EXPECT_TRUE(store.HasPictureFile("images/hair_1"));
    EXPECT_TRUE(store.HasPicture("images/hair_1"));
    const std::vector<std::string> paths = {"images/hair_1", "p/hair_1", "images/hair_9"};
    std::vector<Status> probed = store.ProbePictures(paths);
    EXPECT_TRUE(probed[0].ok());
    EXPECT_TRUE(probed[1].ok());
    EXPECT_FALSE(probed[2].ok());
    EXPECT_EQ(store.FileOpenCount(), 0);
    EXPECT_TRUE(fetches->asked.empty()); // nothing fetched for a probe

    std::shared_ptr<Sprite> local = store.LoadSprite("images/hair_0"); // the directory's file wins
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->texture()->width(), 2);

    std::shared_ptr<Sprite> hair = store.LoadSprite("images/hair_1");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(store.LoadSprite("images/hair_1"), hair);
    ASSERT_EQ(fetches->asked.size(), 1u);
    EXPECT_EQ(fetches->asked[0].first, "images/hair_1.png");
    EXPECT_EQ(store.FetchesInFlight(), 1);
    const std::shared_ptr<Texture>& texture = hair->texture();
    EXPECT_TRUE(texture->IsAwaiting());
    EXPECT_EQ(hair->rect().width, 4);
    EXPECT_EQ(hair->rect().height, 3);
    EXPECT_EQ(texture->GetPixel(1, 1), RgbaColor::clear);

    fetches->Answer(0, RedPng(4, 3));
    EXPECT_EQ(store.FetchesInFlight(), 0);
    EXPECT_EQ(texture->GetPixel(1, 1), kRed);
    EXPECT_EQ(store.DecodeCount(), 1);

    hair.reset();
    store.ReleaseUnused();
    std::shared_ptr<Sprite> again = store.LoadSprite("images/hair_1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fetches->asked.size(), 1u); // the bytes that came are used again
    EXPECT_FALSE(again->texture()->IsAwaiting());
    EXPECT_EQ(again->texture()->GetPixel(0, 0), kRed);
}

// Offline, a missing file, wrong bytes: the picture stays transparent with the reason logged, the
// store goes on, and a load after the picture was let go tries again.
TEST_F(ResourceStoreTest, AFailedFetchIsLoggedLeavesThePictureClearAndIsTriedAgainLater) {
    ResourceStore store = OpenStore();
    auto fetches = std::make_shared<HandFetches>();
    store.AddRemote({{"images/a.png", 2, 2}, {"images/b.png", 2, 2}}, std::make_unique<HandFetcher>(fetches));
    std::shared_ptr<Sprite> a = store.LoadSprite("images/a");
    std::shared_ptr<Sprite> b = store.LoadSprite("images/b");
    ASSERT_TRUE(a && b);
    LogCapture log;
    Log::SetQuiet(true);
    fetches->Answer(0,
                    MakeError("Download of http://127.0.0.1/resources/images/a.png failed: HTTP status 404"));
    fetches->Answer(1, RedPng(3, 3));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot fetch resource images/a.png: Download of"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not the 2x2"));
    for (const auto& sprite : {a, b}) {
        EXPECT_FALSE(sprite->texture()->EnsureDecoded().ok());
        EXPECT_EQ(sprite->texture()->GetPixel(0, 0), RgbaColor::clear);
    }
    EXPECT_EQ(store.FetchesInFlight(), 0);

    a.reset();
    b.reset();
    store.ReleaseUnused();
    std::shared_ptr<Sprite> retried = store.LoadSprite("images/a");
    ASSERT_EQ(fetches->asked.size(), 3u);
    fetches->Answer(2, RedPng(2, 2));
    EXPECT_EQ(retried->texture()->GetPixel(0, 0), kRed);
}

// Bytes that arrive after their picture was let go are checked as an arrival is before they are kept:
// a picture of another size than listed is refused, and the next load fetches it again.
TEST_F(ResourceStoreTest, BytesArrivingForAPictureLetGoAreCheckedBeforeTheyAreKept) {
    ResourceStore store = OpenStore();
    auto fetches = std::make_shared<HandFetches>();
    store.AddRemote({{"images/a.png", 2, 2}, {"images/b.png", 2, 2}}, std::make_unique<HandFetcher>(fetches));
    EXPECT_NE(store.LoadSprite("images/a"), nullptr);
    EXPECT_NE(store.LoadSprite("images/b"), nullptr);
    store.ReleaseUnused();
    ASSERT_EQ(fetches->asked.size(), 2u);
    LogCapture log;
    Log::SetQuiet(true);
    fetches->Answer(0, RedPng(3, 3));
    fetches->Answer(1, RedPng(2, 2));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not the 2x2"));

    std::shared_ptr<Sprite> good = store.LoadSprite("images/b");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(fetches->asked.size(), 2u) << "the good bytes are kept";
    EXPECT_EQ(good->texture()->GetPixel(0, 0), kRed);
    std::shared_ptr<Sprite> refused = store.LoadSprite("images/a");
    ASSERT_NE(refused, nullptr);
    ASSERT_EQ(fetches->asked.size(), 3u) << "the refused bytes are not kept: fetched again";
    EXPECT_TRUE(refused->texture()->IsAwaiting());
    EXPECT_EQ(refused->texture()->width(), 2);
}

// An answer that comes after the store and the picture are gone changes nothing and crashes nothing.
TEST_F(ResourceStoreTest, AnAnswerAfterTheStoreIsGoneIsDropped) {
    auto fetches = std::make_shared<HandFetches>();
    {
        ResourceStore store = OpenStore();
        store.AddRemote({{"images/a.png", 2, 2}}, std::make_unique<HandFetcher>(fetches));
        EXPECT_NE(store.LoadSprite("images/a"), nullptr);
    }
    ASSERT_EQ(fetches->asked.size(), 1u);
    LogCapture log;
    Log::SetQuiet(true);
    fetches->Answer(0, RedPng(2, 2));
    fetches->asked.clear();
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Lines().empty());
}
