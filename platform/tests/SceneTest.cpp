#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log_ = std::vector<std::string>;

// Writes "<id>.<hook>" for every hook the frame loop calls, and "<id>.~" when freed.
class Recorder : public ComponentOf<Recorder> {
  public:
    Recorder(Log_& log, std::string id, int order = 0) : log(&log), id(std::move(id)) {
        SetExecutionOrder(order);
    }
    ~Recorder() override { Note("~"); }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const std::string& hook) { log->push_back(id + "." + hook); }
    Log_* log;
    std::string id;
};

// The entries of `log` for one hook, as "<id>" lists.
std::vector<std::string> Only(const Log_& log, const std::string& hook) {
    std::vector<std::string> ids;
    for (const std::string& entry : log) {
        auto dot = entry.rfind('.');
        if (entry.substr(dot + 1) == hook) {
            ids.push_back(entry.substr(0, dot));
        }
    }
    return ids;
}

std::vector<std::string> Without(const Log_& log, std::initializer_list<std::string> hooks) {
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        std::string hook = entry.substr(entry.rfind('.') + 1);
        if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
            kept.push_back(entry);
        }
    }
    return kept;
}

TEST(SceneTest, OneFrameCallsTheHooksInFrameOrder) {
    Log_ log;
    Engine engine(Clock::Virtual(0.02)); // one fixed step per frame
    engine.CreateObject("a").AddComponent<Recorder>(log, "a");
    engine.SetRenderCallback([&] { log.push_back("render"); });
    engine.AddEndOfFrameHook([&] { log.push_back("hook"); });
    int onceId = 0;
    onceId = engine.AddEndOfFrameHook([&] {
        log.push_back("once");
        engine.RemoveEndOfFrameHook(onceId);
    });
    EXPECT_TRUE(log.empty()) << "building the scene runs no hooks";

    engine.Step();
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                         "a.OnGUI", "render", "hook", "once"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (Log_{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI", "render", "hook"}));
}

TEST(SceneTest, ComponentsRunByExecutionOrderThenHierarchyThenAddition) {
    Log_ log;
    Engine engine;
    SceneObject& p = engine.CreateObject("p");
    SceneObject& c = p.CreateChild("c");
    SceneObject& d = p.CreateChild("d");
    SceneObject& q = engine.CreateObject("q");
    p.AddComponent<Recorder>(log, "p1");
    c.AddComponent<Recorder>(log, "c1");
    c.AddComponent<Recorder>(log, "c2", -5);
    d.AddComponent<Recorder>(log, "d1");
    q.AddComponent<Recorder>(log, "q1", -5);
    p.AddComponent<Recorder>(log, "p2"); // added last, but p's own components come before its children's

    engine.Step();
    const Log_ expected{"c2", "q1", "p1", "p2", "c1", "d1"};
    EXPECT_EQ(Only(log, "Awake"), expected);
    EXPECT_EQ(Only(log, "Start"), expected);
    EXPECT_EQ(Only(log, "Update"), expected);

    log.clear();
    d.SetSiblingIndex(0);
    engine.Step();
    EXPECT_EQ(Only(log, "Update"), (Log_{"c2", "q1", "p1", "p2", "d1", "c1"}));
}

class Spawner : public Component {
  public:
    explicit Spawner(Log_& log) : log(log) {}

  protected:
    void Start() override { Object().CreateChild("fromStart").AddComponent<Recorder>(log, "s"); }
    void Update() override {
        if (!spawned) {
            spawned = true;
            Object().CreateChild("fromUpdate").AddComponent<Recorder>(log, "u");
        }
    }

  private:
    Log_& log;
    bool spawned = false;
};

TEST(SceneTest, ComponentsMadeInStartStartThatFrameAndThoseMadeInUpdateTheNext) {
    Log_ log;
    Engine engine;
    engine.CreateObject("spawner").AddComponent<Spawner>(log);
    engine.Step();
    EXPECT_EQ(Without(log, {"FixedUpdate", "LateUpdate", "OnGUI"}),
              (Log_{"s.Awake", "s.OnEnable", "s.Start", "u.Awake", "u.OnEnable", "s.Update"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(Without(log, {"FixedUpdate", "LateUpdate", "OnGUI"}),
              (Log_{"u.Start", "s.Update", "u.Update"}));
}

class FixedCounter : public Component {
  public:
    int steps = 0;

  protected:
    void FixedUpdate() override { ++steps; }
};

TEST(SceneTest, FixedStepsFollowTheAccumulatedFrameTime) {
    struct Case {
        double frameTime;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 50}, // 0.02 s steps at 60 fps: five steps every six frames
        {0.02, 10, 10},
        {0.05, 4, 10},
        {1.0, 2, 16}, // capped at 8 steps a frame, the rest dropped
    };
    for (const Case& c : cases) {
        Engine engine(Clock::Virtual(c.frameTime));
        auto& counter = engine.CreateObject("fixed").AddComponent<FixedCounter>();
        engine.StepFrames(c.frames);
        EXPECT_EQ(counter.steps, c.expectedSteps) << "frame time " << c.frameTime;
    }
}

TEST(SceneTest, ActivationDrivesAwakeEnableAndDisable) {
    Log_ log;
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    Recorder& recorder = child.AddComponent<Recorder>(log, "c");
    parent.SetActive(false);
    engine.Step();
    EXPECT_TRUE(log.empty()) << "an inactive object is not awoken";
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(log, (Log_{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
    log.clear();

    parent.SetActive(false);
    engine.Step();
    EXPECT_EQ(log, (Log_{"c.OnDisable"}));
    log.clear();

    recorder.SetEnabled(false);
    parent.SetActive(true);
    engine.Step();
    EXPECT_TRUE(log.empty()) << "a disabled component gets no OnEnable and no frame hooks";

    recorder.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Without(log, {"FixedUpdate", "LateUpdate", "OnGUI"}),
              (Log_{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST(SceneTest, DisabledComponentIsAwokenButNotEnabled) {
    Log_ log;
    Engine engine;
    SceneObject& object = engine.CreateObject("o");
    object.SetActive(false);
    engine.Step();
    Recorder& recorder = object.AddComponent<Recorder>(log, "r");
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_EQ(log, (Log_{"r.Awake"}));
}

TEST(SceneTest, SetParentMovesOwnershipAndLayoutLinkAndFollowsActivity) {
    Log_ log;
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    SceneObject& item = a.CreateChild("item");
    item.AddComponent<Recorder>(log, "i");
    item.Layout().SetAnchoredPosition({3, 4});
    EXPECT_EQ(a.Layout().Parent(), nullptr) << "top-level objects are layout roots";
    EXPECT_EQ(item.Layout().Parent(), &a.Layout());
    engine.Step();
    log.clear();

    b.SetActive(false);
    item.SetParent(b);
    EXPECT_EQ(a.ChildCount(), 0u);
    ASSERT_EQ(b.ChildCount(), 1u);
    EXPECT_EQ(&b.Child(0), &item);
    EXPECT_EQ(item.Parent(), &b);
    EXPECT_EQ(item.Layout().Parent(), &b.Layout());
    EXPECT_EQ(item.Layout().anchoredPosition(), (Vec2{3, 4}));
    EXPECT_FALSE(item.ActiveInHierarchy());
    EXPECT_EQ(log, (Log_{"i.OnDisable"}));

    item.SetParent(engine.Root());
    EXPECT_EQ(item.Layout().Parent(), nullptr);
    EXPECT_TRUE(item.ActiveInHierarchy());
    EXPECT_EQ(engine.Find("item"), &item);
    EXPECT_EQ(log, (Log_{"i.OnDisable", "i.OnEnable"}));
}

class SelfDestroyer : public Recorder {
  public:
    using Recorder::Recorder;

  protected:
    void Update() override {
        Recorder::Update();
        Object().Destroy();
    }
};

TEST(SceneTest, DestroyHidesAtOnceAndFreesAtTheEndOfTheFrame) {
    Log_ log;
    Engine engine;
    SceneObject& holder = engine.CreateObject("holder");
    SceneObject& victim = holder.CreateChild("victim");
    victim.AddComponent<Recorder>(log, "v");
    victim.CreateChild("kid").AddComponent<Recorder>(log, "k");
    holder.CreateChild("bomb").AddComponent<SelfDestroyer>(log, "b");
    engine.AddEndOfFrameHook([&] { log.push_back("hook"); });
    engine.Step();
    EXPECT_EQ(Only(log, "LateUpdate"), (Log_{"v", "k"})) << "the self-destroyed one left the frame at once";
    EXPECT_EQ(Only(log, "OnDestroy"), (Log_{"b"}));
    EXPECT_EQ(holder.ChildCount(), 1u);
    log.clear();

    victim.Destroy();
    EXPECT_TRUE(victim.IsDestroyed());
    EXPECT_TRUE(victim.Child(0).IsDestroyed());
    EXPECT_EQ(engine.Find("holder/victim"), nullptr);
    EXPECT_EQ(holder.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(holder.ChildCount(), 1u) << "still allocated until the end of the frame";
    EXPECT_TRUE(log.empty());

    engine.Step();
    EXPECT_EQ(Without(log, {"FixedUpdate"}),
              (Log_{"hook", "v.OnDisable", "k.OnDisable", "v.OnDestroy", "k.OnDestroy", "k.~", "v.~"}));
    EXPECT_EQ(holder.ChildCount(), 0u);
}

class Image : public ComponentOf<Image> {
  public:
    int color = 0;
};

class Button : public ComponentOf<Button> {
  public:
    Image* image = nullptr;
    SceneObject* label = nullptr;
    SceneObject* outside = nullptr;
    std::vector<const Button*>* woken = nullptr;

  protected:
    void Awake() override { woken->push_back(this); }
    void RemapReferences(const CloneMap& map) override {
        map.Remap(image);
        map.Remap(label);
        map.Remap(outside);
    }
};

TEST(SceneTest, CloneCopiesTheTreeAndPointsReferencesIntoTheCopy) {
    std::vector<const Button*> woken;
    Engine engine;
    SceneObject& cell = engine.CreateObject("cell");
    cell.SetActive(false);
    cell.Layout().SetSizeDelta({10, 20});
    Button& button = cell.AddComponent<Button>();
    button.woken = &woken;
    SceneObject& icon = cell.CreateChild("icon");
    Image& image = icon.AddComponent<Image>();
    image.color = 7;
    SceneObject& other = engine.CreateObject("other");
    button.image = &image;
    button.label = &icon;
    button.outside = &other;
    SceneObject& grid = engine.CreateObject("grid");
    engine.Step();

    SceneObject& copy = cell.Clone(grid);
    EXPECT_EQ(copy.Parent(), &grid);
    EXPECT_EQ(copy.Name(), "cell");
    EXPECT_FALSE(copy.ActiveSelf()) << "a clone keeps the template's active flag";
    EXPECT_EQ(copy.Layout().sizeDelta(), (Vec2{10, 20}));
    EXPECT_EQ(copy.Layout().Parent(), &grid.Layout());
    SceneObject* copiedIcon = copy.Find("icon");
    ASSERT_NE(copiedIcon, nullptr);
    EXPECT_NE(copiedIcon, &icon);
    EXPECT_EQ(copiedIcon->Layout().Parent(), &copy.Layout());

    Button* copiedButton = copy.GetComponent<Button>();
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_NE(copiedButton, &button);
    EXPECT_EQ(copiedButton->image, copiedIcon->GetComponent<Image>());
    EXPECT_EQ(copiedButton->image->color, 7);
    EXPECT_EQ(copiedButton->label, copiedIcon);
    EXPECT_EQ(copiedButton->outside, &other) << "references outside the tree are kept";
    EXPECT_EQ(button.image, &image) << "the template is untouched";
    EXPECT_TRUE(woken.empty());

    copy.SetActive(true);
    EXPECT_EQ(woken, (std::vector<const Button*>{copiedButton}));
    SceneObject& second = copy.Clone(grid);
    EXPECT_EQ(woken, (std::vector<const Button*>{copiedButton, second.GetComponent<Button>()}))
        << "an active clone wakes before Clone returns; the inactive template never woke";
}

TEST(SceneTest, FindFollowsAPathOfChildNames) {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& editor = canvas.CreateChild("Editor");
    SceneObject& grid = editor.CreateChild("Grid");
    editor.CreateChild("Grid").CreateChild("Second");
    SceneObject& menu = canvas.CreateChild("Menu");
    menu.SetActive(false);
    struct Case {
        const char* path;
        SceneObject* expected;
    };
    const Case cases[] = {
        {"Canvas/Editor/Grid", &grid},
        {"Canvas/Menu", &menu}, // inactive objects are found
        {"Canvas/Editor/Nope", nullptr},
        {"Editor", nullptr}, // only direct children at each step
        {"", nullptr},
        {"Canvas//Grid", nullptr},
        {"Canvas/Editor/", nullptr},
        {"Canvas/Editor/Grid/Second", nullptr}, // the first "Grid" has no such child
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.Find(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(canvas.Find("Editor/Grid"), &grid);
    EXPECT_EQ(canvas.FindDescendant("Second"), &editor.Child(1).Child(0));
    grid.Destroy();
    EXPECT_EQ(engine.Find("Canvas/Editor/Grid"), &editor.Child(1));
}

TEST(SceneTest, GetComponentInChildrenLooksAtSelfThenDepthFirst) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = a.CreateChild("b");
    SceneObject& bb = b.CreateChild("bb");
    SceneObject& c = a.CreateChild("c");
    Image& deep = bb.AddComponent<Image>();
    Image& late = c.AddComponent<Image>();
    b.SetActive(false);
    EXPECT_EQ(a.GetComponentInChildren<Image>(), &late);
    EXPECT_EQ(a.GetComponentInChildren<Image>(true), &deep);
    EXPECT_EQ(a.GetComponentsInChildren<Image>(), (std::vector<Image*>{&late}));
    EXPECT_EQ(a.GetComponentsInChildren<Image>(true), (std::vector<Image*>{&deep, &late}));
    EXPECT_EQ(a.GetComponentInChildren<Button>(true), nullptr);
    Image& own = a.AddComponent<Image>();
    EXPECT_EQ(a.GetComponentInChildren<Image>(), &own);
    EXPECT_EQ(own.GetComponent<Image>(), &own);
}

TEST(SceneTest, PauseAndResumeReachEveryEnabledComponentOnce) {
    Log_ log;
    Engine engine;
    engine.CreateObject("a").AddComponent<Recorder>(log, "a");
    engine.CreateObject("b").AddComponent<Recorder>(log, "b").SetEnabled(false);
    engine.Step();
    log.clear();
    engine.SetPaused(true);
    engine.SetPaused(true);
    EXPECT_TRUE(engine.Paused());
    engine.SetPaused(false);
    EXPECT_EQ(log, (Log_{"a.Pause", "a.Resume"}));
}

TEST(SceneTest, ShutdownDisablesAndDestroysWhatWasAwoken) {
    Log_ log;
    {
        Engine engine;
        engine.CreateObject("a").AddComponent<Recorder>(log, "a");
        SceneObject& sleeper = engine.CreateObject("sleeper");
        sleeper.AddComponent<Recorder>(log, "z");
        sleeper.SetActive(false);
        engine.Step();
        log.clear();
        engine.Shutdown();
        EXPECT_EQ(log, (Log_{"a.OnDisable", "a.OnDestroy", "a.~", "z.~"}));
        EXPECT_EQ(engine.Root().ChildCount(), 0u);
        log.clear();
    }
    EXPECT_TRUE(log.empty()) << "the engine shuts down once";
    {
        Engine engine;
        engine.CreateObject("b").AddComponent<Recorder>(log, "b");
        engine.Step();
        log.clear();
    }
    EXPECT_EQ(log, (Log_{"b.OnDisable", "b.OnDestroy", "b.~"})) << "the destructor shuts down";
}

class Faulty : public Component {
  protected:
    void Update() override { throw std::runtime_error("index out of range"); }
};

TEST(SceneTest, HookErrorsAreLoggedAndTheFrameGoesOn) {
    Log::SetQuiet(true);
    LogCapture capture;
    Log_ log;
    Engine engine;
    engine.CreateObject("faulty").AddComponent<Faulty>();
    engine.CreateObject("fine").AddComponent<Recorder>(log, "f");
    engine.StepFrames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update of 'faulty' failed: index out of range"));
    EXPECT_EQ(Only(log, "Update"), (Log_{"f", "f"}));
    Log::SetQuiet(false);
}

struct Store {
    int value = 0;
};

TEST(SceneTest, ServicesAreLentByTheAppAndAMissingOneStopsWithItsName) {
    Engine engine;
    Store store;
    EXPECT_EQ(engine.FindService<Store>(), nullptr);
    engine.Provide(&store);
    EXPECT_EQ(&engine.Service<Store>(), &store);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine.Resources(), "ResourceStore");
}

} // namespace
