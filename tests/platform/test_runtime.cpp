// The runtime contract: objects, handles, hooks and their order, timed sequences, delayed
// calls, destruction, scenes and surviving objects, contacts and taps, through a real Engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/runtime.h"

using namespace offramp;

namespace {

// Log shared by the tests: Recorder components append "object.hook" strings to it, and the tests
// compare its contents or the positions of two entries. RuntimeTest registers two scenes whose
// content each test supplies as a builder, then drives a real Engine with fixed 1/60 s frames.
// Builders must therefore be assigned before the load, and a load or a frame must run before its
// hooks can be checked. The Sequencer tests keep their own marks instead, stamped with the frame
// count. The log is global, so the fixture empties it before each test, and tests clear it again
// to drop start-up entries.
std::vector<std::string> gCalls;

// Records every hook it receives, prefixed with its object's name.
class Recorder : public Component {
    OFFRAMP_CLASS(Recorder)
   public:
    // Counts every Update, although just the first one is logged. A test can then measure how many
    // frames an object ran without the log growing on each frame.
    int updates = 0;
    static void Reflect(ClassBuilder<Recorder>& c) {
        c.Field("updates", &Recorder::updates);
        c.Action("Ping", &Recorder::Ping);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    // The post-increment logs when the count goes from 0 to 1. LateUpdate of that frame then sees
    // 1 and logs too; from the next Update the count is 2 or more and both stay silent, so later
    // exact comparisons of the log are not flooded.
    void Update() override {
        if (updates++ == 0) Log("Update");
    }
    void LateUpdate() override {
        if (updates == 1) Log("LateUpdate");
    }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnTriggerEnter(BoxCollider* other) override { Log("Trigger:" + other->name()); }
    // The contact list may be empty, in which case the normal becomes a default Vec3 rather than a
    // read past the end of the list.
    void OnCollisionEnter(const Collision& c) override {
        Log("Collision:" + c.gameObject->name);
        lastNormal = c.contacts.empty() ? Vec3{} : c.contacts[0].normal;
    }
    void OnMouseDown() override { Log("Tap"); }
    void Ping() { Log("Ping"); }
    Vec3 lastNormal;

   private:
    // Builds entries such as "a.Awake" or "mover.Collision:wall". The tests match these strings
    // exactly, so changing the format means changing the expectations as well.
    void Log(const std::string& what) { gCalls.push_back(name() + "." + what); }
};

class RuntimeTest : public ::testing::Test {
   protected:
    // The registered lambdas look at buildA and buildB when a scene is built, not when it is
    // registered. A test can therefore assign its builder after SetUp and replace it between
    // loads; an unset builder gives an empty scene. No scene is loaded here, so that the test can
    // choose its builder first.
    void SetUp() override {
        gCalls.clear();
        SceneRegistry::Clear();
        SceneRegistry::Register(0, "A", [this](Scene& s) {
            if (buildA) buildA(s);
        });
        SceneRegistry::Register(1, "B", [this](Scene& s) {
            if (buildB) buildB(s);
        });
        engine = std::make_unique<Engine>();
    }
    // The registry's lambdas capture this fixture, so they must be cleared before it dies.
    // Resetting the engine also matters to the Engine test, which requires that no engine exists
    // when it begins.
    void TearDown() override {
        engine.reset();
        SceneRegistry::Clear();
    }
    // The fixed step turns delays into frame numbers: 0.1 s is 6 frames, 0.25 s is 15 and 0.5 s is
    // 30. Changing it shifts the expected marks in the sequence tests.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60.0);
    }
    std::function<void(Scene&)> buildA, buildB;
    std::unique_ptr<Engine> engine;
};

// Returns the position of the first match. A missing call gives SIZE_MAX, which compares as later
// than every recorded one, so tests also use that value to assert presence or absence.
size_t IndexOf(const std::string& call) {
    for (size_t i = 0; i < gCalls.size(); ++i)
        if (gCalls[i] == call) return i;
    return SIZE_MAX;
}

// Uses a plain TEST because the RuntimeTest fixture would already have created an engine. The
// death check runs the aborting call in a child process, so the test itself goes on; the inner
// scope then shows that an engine registers itself while it lives and withdraws when destroyed.
TEST(Engine, CurrentWithoutAnEngineAbortsWithAMessageNamingTheFix) {
    ASSERT_FALSE(Engine::Exists());
    EXPECT_DEATH(Engine::Current(), "no engine exists. Create an offramp::Engine");
    {
        Engine engine;
        EXPECT_EQ(&Engine::Current(), &engine);
    }
    EXPECT_FALSE(Engine::Exists());
}

TEST_F(RuntimeTest, HooksRunInOrderAndStartPrecedesTheFirstUpdate) {
    buildA = [](Scene& s) {
        s.CreateObject("a")->AddComponent<Recorder>();
        s.CreateObject("b")->AddComponent<Recorder>();
    };
    engine->LoadSceneNow(0);
    // Creation and enable hooks run when the scene goes live, before any frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frames(1);
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.Update"));
    EXPECT_LT(IndexOf("b.Start"), IndexOf("a.Update"));  // every Start of a frame before Updates
    EXPECT_LT(IndexOf("a.Update"), IndexOf("a.LateUpdate"));
    Frames(1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Start"), 1);
}

// The object is switched off while the scene is still being built, so not even Awake may run.
// Showing it later runs Awake and OnEnable inside the SetActive call, without waiting for a frame.
// Hiding and showing it again repeats OnEnable but not Awake, hence the counts 1, 2 and 1.
TEST_F(RuntimeTest, AnObjectThatStartsInactiveRunsNothingUntilItIsShown) {
    GameObject* hidden = nullptr;
    buildA = [&](Scene& s) {
        hidden = s.CreateObject("h");
        hidden->AddComponent<Recorder>();
        hidden->SetActive(false);
    };
    engine->LoadSceneNow(0);
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    hidden->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "h.Awake"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "h.OnEnable"), 2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "h.OnDisable"), 1);
}

// Switching off the parent changes the child's effective state and fires its OnDisable, yet the
// child's own flag stays true. The two queries must not be confused.
TEST_F(RuntimeTest, ChildrenFollowTheirParentsActiveState) {
    GameObject *parent = nullptr, *child = nullptr;
    buildA = [&](Scene& s) {
        parent = s.CreateObject("p");
        child = s.CreateObject("c", parent);
        child->AddComponent<Recorder>();
    };
    engine->LoadSceneNow(0);
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable"}));
}

// Takes handles to the object, its component and its child before the destruction, because the raw
// pointer a must not be used once the frame has run. All three must read empty afterwards, which
// shows that destroying a parent takes its children with it.
TEST_F(RuntimeTest, DestructionIsDeferredAndHandlesReadEmptyAfterIt) {
    GameObject* a = nullptr;
    buildA = [&](Scene& s) {
        a = s.CreateObject("a");
        a->AddComponent<Recorder>();
        s.CreateObject("kid", a);
    };
    engine->LoadSceneNow(0);
    Ref<GameObject> ref(a);
    Ref<Recorder> comp(a->GetComponent<Recorder>());
    Ref<GameObject> kid(a->transform()->GetChild(0)->gameObject());
    Destroy(a);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(kid);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_NE(IndexOf("a.OnDestroy"), SIZE_MAX);
    EXPECT_EQ(engine->activeScene()->ObjectCount(), 0u);
}

TEST_F(RuntimeTest, StaticInstanceIsClaimedOnceAndFreedWithItsObject) {
    static Ref<Recorder> slot;
    // The slot is static and outlives the test body, so it is emptied first in case the test runs
    // more than once in a process.
    slot = {};
    buildA = [&](Scene& s) {
        auto* r1 = s.CreateObject("first")->AddComponent<Recorder>();
        auto* r2 = s.CreateObject("second")->AddComponent<Recorder>();
        // The first claim fills the empty slot and succeeds. The second finds a live instance
        // there and is refused, leaving the slot on "first".
        EXPECT_TRUE(ClaimInstance(slot, r1));
        EXPECT_FALSE(ClaimInstance(slot, r2));
    };
    engine->LoadSceneNow(0);
    EXPECT_EQ(slot->name(), "first");
    Destroy(slot->gameObject());
    Frames(1);
    EXPECT_FALSE(slot);  // an instance whose object was destroyed counts as none
}

// [SECTION] Timed sequences

class Sequencer : public Component {
    OFFRAMP_CLASS(Sequencer)
   public:
    std::vector<std::string> marks;
    Task Scaled(float s) {
        co_await WaitForSeconds(s);
        marks.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Task Real(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Task Frame() {
        marks.push_back("begin");
        co_await NextFrame{};
        marks.push_back("frame@" + std::to_string(Time::frameCount()));
    }
    Task Inner() {
        co_await WaitForSeconds(0.5f);
        marks.push_back("inner");
    }
    Task Outer() {
        co_await Inner();
        marks.push_back("outer");
    }
    // Without the co_return this would not be a coroutine, since nothing else in the body makes it
    // one.
    Task Quick() {
        marks.push_back("quick");
        co_return;
    }
    Task Middle() {
        co_await Quick();  // finishes without waiting: the caller goes straight on
        co_await Outer();
        marks.push_back("middle");
    }
    void Ping() { marks.push_back("ping@" + std::to_string(Time::frameCount())); }
    static void Reflect(ClassBuilder<Sequencer>& c) { c.Action("Ping", &Sequencer::Ping); }
};

class SequenceTest : public RuntimeTest {
   protected:
    // The base SetUp must come first because it creates the engine that loads the scene. The obj
    // and seq pointers are filled by the builder and stay usable until that scene is replaced.
    void SetUp() override {
        RuntimeTest::SetUp();
        buildA = [this](Scene& s) {
            obj = s.CreateObject("seq");
            seq = obj->AddComponent<Sequencer>();
        };
        engine->LoadSceneNow(0);
    }
    GameObject* obj = nullptr;
    Sequencer* seq = nullptr;
};

// The marks come out in order of due time, not of starting: the next frame is 1, 0.25 s is frame
// 15 and 0.5 s is frame 30. Forty frames leave room after the last one.
TEST_F(SequenceTest, EachWaitKindResumesWhenItsTimeHasPassed) {
    seq->StartCoroutine(seq->Frame());
    EXPECT_EQ(seq->marks, std::vector<std::string>{"begin"});  // runs at once to its first wait
    seq->StartCoroutine(seq->Scaled(0.5f));
    seq->StartCoroutine(seq->Real(0.25f));
    Frames(40);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"begin", "frame@1", "real@15", "scaled@30"}));
}

// With time stopped, 30 frames let the 0.1 s realtime wait end at frame 6 while the scaled wait
// and the delayed call make no progress. Once the scale is 1 again both need about 6 frames, and 7
// are run. The checks compare prefixes, so the exact frame number does not matter there.
TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    Time::SetTimeScale(0);
    seq->StartCoroutine(seq->Scaled(0.1f));
    seq->StartCoroutine(seq->Real(0.1f));
    seq->Invoke("Ping", 0.1f);
    Frames(30);
    EXPECT_EQ(seq->marks, std::vector<std::string>{"real@6"});
    Time::SetTimeScale(1);
    Frames(7);
    ASSERT_EQ(seq->marks.size(), 3u);
    EXPECT_EQ(seq->marks[1].rfind("scaled@", 0), 0u);
    EXPECT_EQ(seq->marks[2].rfind("ping@", 0), 0u);
}

// Goes through the ways a sequence can be cut short. Showing the object again after hiding it does
// not revive what was running, and each check runs 20 frames, well beyond the 6 that a 0.1 s wait
// needs.
TEST_F(SequenceTest, SequencesEndOnDeactivationStopAndSceneChange) {
    seq->StartCoroutine(seq->Scaled(0.1f));
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(20);
    EXPECT_TRUE(seq->marks.empty());

    CoroutineHandle h = seq->StartCoroutine(seq->Scaled(0.1f));
    seq->StopCoroutine(h);
    seq->StartCoroutine(seq->Real(0.1f));
    seq->StopAllCoroutines();
    Frames(20);
    EXPECT_TRUE(seq->marks.empty());

    seq->StartCoroutine(seq->Scaled(0.1f));
    seq->Invoke("Ping", 0.1f);
    // The delayed call is pending as well, but the count is 1 because it covers coroutines and not
    // Invoke calls.
    EXPECT_EQ(engine->coroutines().RunningCount(), 1u);
    // Scene 1 has no builder here, so it loads empty. From this line on seq and obj point to
    // destroyed objects, which is why the final check asks the engine and not seq->marks.
    engine->LoadSceneNow(1);
    Frames(20);  // the old component is gone with its scene: nothing may touch it
    EXPECT_EQ(engine->coroutines().RunningCount(), 0u);
}

// Calling Frame() merely creates the task; its body has not begun when StartCoroutine refuses it.
// That is why even the "begin" mark, placed before the first wait, must be absent.
TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    obj->SetActive(false);
    EXPECT_FALSE(seq->StartCoroutine(seq->Frame()));
    EXPECT_TRUE(seq->marks.empty());
}

TEST_F(SequenceTest, AnAwaitedTaskRunsInsideItsCaller) {
    seq->StartCoroutine(seq->Outer());
    Frames(40);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"inner", "outer"}));
}

// Middle awaits Quick, which ends at once, so "quick" is recorded before StartCoroutine returns.
// It then waits in Inner through Outer, 0.5 s or 30 frames, after which the callers resume from
// the inside out.
TEST_F(SequenceTest, NestedTasksThatWaitOrNotResumeTheirCallersInOrder) {
    seq->StartCoroutine(seq->Middle());
    EXPECT_EQ(seq->marks, std::vector<std::string>{"quick"});
    Frames(40);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"quick", "inner", "outer", "middle"}));
    // Stopping a sequence while it waits inside a nested task frees the whole chain.
    seq->marks.clear();
    CoroutineHandle h = seq->StartCoroutine(seq->Middle());
    // Five frames leave the chain waiting in Inner, three tasks deep. The handle names the
    // outermost one, and stopping it must also keep "inner" and "outer" from being recorded in the
    // following 40 frames.
    Frames(5);
    seq->StopCoroutine(h);
    Frames(40);
    EXPECT_EQ(seq->marks, std::vector<std::string>{"quick"});
}

// The 0.25 s call lands on frame 15, within the 16 that are run. The second call is cancelled
// before its 6 frames have passed, so the number of marks stays at 1.
TEST_F(SequenceTest, DelayedCallsFireAfterTheirDelayAndCanBeCancelled) {
    seq->Invoke("Ping", 0.25f);
    EXPECT_TRUE(seq->IsInvoking("Ping"));
    Frames(16);
    EXPECT_EQ(seq->marks, std::vector<std::string>{"ping@15"});
    seq->Invoke("Ping", 0.1f);
    seq->CancelInvoke("Ping");
    Frames(20);
    EXPECT_EQ(seq->marks.size(), 1u);
}

// [SECTION] Scenes

TEST_F(RuntimeTest, LoadsReplaceTheSceneAtALaterFrameAndSurvivorsKeepTheirState) {
    buildA = [](Scene& s) {
        auto* keep = s.CreateObject("keeper");
        keep->AddComponent<Recorder>();
        DontDestroyOnLoad(keep);
        s.CreateObject("local")->AddComponent<Recorder>();
    };
    buildB = [](Scene& s) { s.CreateObject("fresh"); };
    engine->LoadSceneNow(0);
    Frames(3);
    auto* keeper = FindObject("keeper")->GetComponent<Recorder>();
    int updatesBefore = keeper->updates;

    SceneManager::LoadScene(1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 0);  // not until the next frame starts
    Frames(1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 1);
    EXPECT_EQ(FindObject("local"), nullptr);
    ASSERT_NE(FindObject("keeper"), nullptr);
    EXPECT_EQ(FindObject("keeper")->GetComponent<Recorder>(), keeper);
    EXPECT_EQ(keeper->updates, updatesBefore + 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "keeper.Awake"), 1);

    // Loading scene 0 again runs its builder again, which creates a second object named "keeper".
    // The remaining checks therefore look at the scene index and no longer find objects by name or
    // count Awake calls.
    AsyncOperation* op = SceneManager::LoadSceneAsync(0);
    ASSERT_NE(op, nullptr);
    Frames(1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 1);  // a background load takes frames
    EXPECT_FALSE(op->isDone);
    int frames = 1;
    // The limit of 10 frames makes a load that never completes fail the test instead of hanging
    // it.
    while (engine->activeScene()->buildIndex() != 0 && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(engine->activeScene()->buildIndex(), 0);
    EXPECT_GT(frames, 1);
}

class Holder : public Component {
    OFFRAMP_CLASS(Holder)
   public:
    Ref<GameObject> wing;
    static void Reflect(ClassBuilder<Holder>& c) { c.Field("wing", &Holder::wing); }
};

// The template's Holder points at the template's own Wing child. After copying, that handle must
// name the copy's child; if it were carried over unchanged, the copy would act on the template.
TEST_F(RuntimeTest, InstantiateCopiesChildrenAndRepointsHandlesIntoTheCopy) {
    GameObject* tmpl = engine->templates().CreateObject("Body");
    GameObject* wing = engine->templates().CreateObject("Wing", tmpl);
    tmpl->AddComponent<Holder>()->wing = wing;
    buildA = [](Scene&) {};
    engine->LoadSceneNow(0);
    GameObject* copy = Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scene(), engine->activeScene());
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copiedWing = copy->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copiedWing, wing);
    EXPECT_EQ(copy->GetComponent<Holder>()->wing.get(), copiedWing);
}

// World poses are cached; every change up the chain must show in the child at once. Each read
// is compared bit for bit with the composition of the local poses, which caches nothing.
TEST_F(RuntimeTest, WorldPosesFollowEveryChangeOfTheirParents) {
    buildA = [](Scene&) {};
    engine->LoadSceneNow(0);
    Scene& s = *engine->activeScene();
    GameObject* a = s.CreateObject("a");
    GameObject* b = s.CreateObject("b", a);
    GameObject* c = s.CreateObject("c", b);
    GameObject* other = s.CreateObject("other");
    other->transform()->SetLocalPosition({-4, 1, 0});
    other->transform()->SetLocalEulerAngles({0, 30, 0});
    b->transform()->SetLocalPosition({1, 0, 2});
    b->transform()->SetLocalEulerAngles({0, 45, 0});
    c->transform()->SetLocalPosition({0, 1, 1});
    auto* box = c->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};

    auto same = [](Vec3 p, Vec3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    // Recomputes c's expected world pose from the local poses along its parent chain and compares
    // it with what the transform and collider report. It captures c and box by reference, so
    // assigning them later redirects it. The comparison is exact, so the arithmetic must keep its
    // order: rotations multiply from the root down and are normalized after each step.
    auto check = [&](const char* after) {
        std::vector<const Transform*> chain;  // root first
        for (const Transform* t = c->transform(); t; t = t->parent())
            chain.insert(chain.begin(), t);
        Quat rotation = chain[0]->localRotation();
        Vec3 scale = chain[0]->localScale();
        for (size_t k = 1; k < chain.size(); ++k) {
            rotation = (rotation * chain[k]->localRotation()).Normalized();
            scale = Vec3::Scale(scale, chain[k]->localScale());
        }
        // Carries a point from the local space of chain[from] up to the world, applying scale,
        // rotation and then translation at each level, ending with the root.
        auto toWorld = [&](Vec3 p, size_t from) {
            for (size_t k = from + 1; k-- > 0;)
                p = chain[k]->localRotation() * Vec3::Scale(chain[k]->localScale(), p) +
                    chain[k]->localPosition();
            return p;
        };
        const Transform* got = c->transform();
        // A local position is expressed in the parent's space, so the climb starts one level above
        // c, at size - 2; c must therefore have a parent. The collider's centre is in c's own
        // space and starts at size - 1.
        EXPECT_TRUE(same(got->position(), toWorld(got->localPosition(), chain.size() - 2)))
            << after;
        const Quat r = got->rotation();
        EXPECT_TRUE(r.x == rotation.x && r.y == rotation.y && r.z == rotation.z &&
                    r.w == rotation.w)
            << after;
        EXPECT_TRUE(same(got->lossyScale(), scale)) << after;
        EXPECT_TRUE(same(box->WorldBox().center, toWorld(box->center, chain.size() - 1))) << after;
    };
    check("set up");
    a->transform()->SetLocalPosition({3, 0, -1});
    check("the grandparent moved");
    a->transform()->SetLocalEulerAngles({10, 20, 0});
    check("the grandparent turned");
    a->transform()->SetLocalScale({2, 1, 0.5f});
    check("the grandparent was scaled");
    b->transform()->SetPosition({0, 2, 0});
    check("the parent was placed in world space");
    // Whether reparenting keeps the world pose or the local one does not affect the check, which
    // reads the local poses as they are after the call.
    b->transform()->SetParent(other->transform());
    check("the parent moved under another object");
    b->transform()->SetParent(nullptr, false);
    check("the parent became a root");
    box->center = {0, 1, 0};
    check("the collider's centre changed");
    // The original b is a root by now while its copy hangs under "other", so a world pose taken
    // over from the original would show up as a mismatch.
    GameObject* copy = Instantiate(b, other->transform());
    c = copy->transform()->GetChild(0)->gameObject();
    box = c->GetComponent<BoxCollider>();
    check("a copy placed under another object");
}

// A level layout built only when it is chosen must run as if it had stood in the scene when the
// frame began: its components start and update in that frame, in hierarchy order, while what
// is merely created during Start (or joined outside it) waits for the next frame.
class Placer : public Component {
    OFFRAMP_CLASS(Placer)
   public:
    Ref<GameObject> slot;
    bool placeInUpdate = false;
    void Start() override {
        if (!placeInUpdate) Place();
    }
    // The child count guards against placing the content again on every later Update.
    void Update() override {
        if (placeInUpdate && slot && slot->transform()->childCount() == 0) Place();
    }
    static void Reflect(ClassBuilder<Placer>&) {}

   private:
    // The slot is still inactive when "joined" is added, so its Awake waits for SetActive. Joining
    // comes after that, and "created" is added last and outside the slot, so it is not part of the
    // join and serves as the contrast: its Start must wait for the next frame.
    void Place() {
        Scene& s = *gameObject()->scene();
        s.CreateObject("joined", slot.get())->AddComponent<Recorder>();
        slot->SetActive(true);
        Engine::Current().JoinCurrentFrame(slot.get());
        s.CreateObject("created", gameObject())->AddComponent<Recorder>();
    }
};

TEST_F(RuntimeTest, ContentJoinedDuringStartRunsInThatFrameInHierarchyOrder) {
    // Runs the same layout twice. Joined during Start, the content starts before "after",
    // following the order placer, slot, after. Joined during Update, it wakes at once but starts
    // in the next frame. In both cases Start must have run exactly once by the end of the second
    // frame.
    for (bool inUpdate : {false, true}) {
        gCalls.clear();
        buildA = [&](Scene& s) {
            auto* placer = s.CreateObject("placer")->AddComponent<Placer>();
            placer->placeInUpdate = inUpdate;
            placer->slot = s.CreateObject("slot");
            placer->slot->SetActive(false);
            s.CreateObject("after")->AddComponent<Recorder>();
        };
        engine->LoadSceneNow(0);
        Frames(1);
        if (!inUpdate) {
            EXPECT_LT(IndexOf("joined.Start"), IndexOf("after.Start"));
            EXPECT_LT(IndexOf("after.Start"), IndexOf("joined.Update"));
            EXPECT_EQ(IndexOf("created.Start"), SIZE_MAX);
        } else {
            EXPECT_NE(IndexOf("joined.Awake"), SIZE_MAX);
            EXPECT_EQ(IndexOf("joined.Start"), SIZE_MAX);
        }
        Frames(1);
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "joined.Start"), 1) << inUpdate;
        EXPECT_NE(IndexOf("created.Start"), SIZE_MAX) << inUpdate;
    }
}

// [SECTION] Contacts and taps

class ContactTest : public RuntimeTest {
   protected:
    GameObject* Box(Scene& s, const char* name, Vec3 pos, bool trigger, float yawDeg = 0) {
        GameObject* g = s.CreateObject(name);
        g->transform()->SetPosition(pos);
        g->transform()->SetRotation(Quat::Euler(0, yawDeg, 0));
        auto* c = g->AddComponent<BoxCollider>();
        c->isTrigger = trigger;
        g->AddComponent<Recorder>();
        return g;
    }
};

// Checks that an overlap is reported when it begins and not on each frame it lasts: the mover
// stays in the wall for three frames and each side logs one collision. A pair with a trigger in it
// reports through the trigger hook alone.
TEST_F(ContactTest, SolidsCollideTriggersTriggerAndEachOverlapReportsOnce) {
    GameObject *mover = nullptr, *wall = nullptr, *zone = nullptr;
    buildA = [&](Scene& s) {
        mover = Box(s, "mover", {0, 0, 0}, false);
        wall = Box(s, "wall", {3, 0, 0}, false, 45);
        zone = Box(s, "zone", {0, 0, 3}, true);
    };
    engine->LoadSceneNow(0);
    Frames(1);
    gCalls.clear();
    mover->transform()->SetPosition({2.0f, 0, 0});  // into the rotated wall from -x
    Frames(3);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "mover.Collision:wall"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "wall.Collision:mover"), 1);
    // The normal each receives points from the other toward itself.
    EXPECT_LT(mover->GetComponent<Recorder>()->lastNormal.x, 0);
    EXPECT_GT(wall->GetComponent<Recorder>()->lastNormal.x, 0);

    mover->transform()->SetPosition({0, 0, 2.5f});  // into the trigger
    Frames(2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "mover.Trigger:zone"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "zone.Trigger:mover"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "mover.Collision:zone"), 0);

    mover->transform()->SetPosition({-5, 0, 0});
    // This frame away from the zone lets the overlap end. Moving out and back between two frames
    // would leave nothing for the engine to notice.
    Frames(1);
    mover->transform()->SetPosition({0, 0, 2.5f});  // a new start of overlap reports again
    Frames(1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "mover.Trigger:zone"), 2);
    (void)wall;
    (void)zone;
}

// All three boxes are stacked on the axis below the camera at height 20. The road at height 2 is
// closest, 18 away, but does not accept taps, so "near" at 19 wins over "far" at 21.
TEST_F(ContactTest, ATapPicksTheNearestTappableColliderThroughTheCamera) {
    GameObject *near = nullptr, *far = nullptr, *road = nullptr;
    buildA = [&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 20, 0});
        cam->transform()->SetRotation(Quat::Euler(90, 0, 0));  // looking straight down
        cam->AddComponent<Camera>();
        road = Box(s, "road", {0, 2, 0}, true);
        road->GetComponent<BoxCollider>()->acceptsTaps = false;
        near = Box(s, "near", {0, 1, 0}, false);
        far = Box(s, "far", {0, -1, 0}, false);
    };
    engine->LoadSceneNow(0);
    Frames(1);
    gCalls.clear();
    Input::Push({PointerEvent::Kind::Down, 0, {540, 960}});
    Frames(1);
    EXPECT_EQ(gCalls, std::vector<std::string>{"near.Tap"});
    near->SetActive(false);
    gCalls.clear();
    // Pointer 0 is still down from the first tap, so it is released before pressing again to make
    // the second Down a new press.
    Input::Push({PointerEvent::Kind::Up, 0, {540, 960}});
    Input::Push({PointerEvent::Kind::Down, 0, {540, 960}});
    Frames(1);
    EXPECT_EQ(gCalls, std::vector<std::string>{"far.Tap"});
    (void)far;
    (void)road;
}

// The backends' pointer bookkeeping: fingers keep their slot, the primary slot is the mouse's
// while its button is down, a press the app takes never reaches the game, and an eleventh
// finger gets nothing.
TEST_F(RuntimeTest, PointerSlotsKeepFingersApartAndOfferPressesToTheAppFirst) {
    buildA = [](Scene&) {};
    engine->LoadSceneNow(0);
    PointerSlots slots;
    std::vector<Vec2> offered;
    bool take = false;
    std::function<bool(Vec2)> onPress = [&](Vec2 p) {
        offered.push_back(p);
        return take;
    };

    EXPECT_EQ(slots.FingerSlot(700, false), -1);  // not down yet: holds nothing
    slots.mouseDown = true;
    const int first = slots.FingerSlot(700, true);
    EXPECT_EQ(first, 1);  // slot 0 belongs to the held mouse button
    EXPECT_EQ(slots.FingerSlot(700, true), first);
    slots.mouseDown = false;
    EXPECT_EQ(slots.FingerSlot(701, true), 0);
    EXPECT_TRUE(slots.FingerHoldsPrimary());
    // These eight fingers join the two already held and fill all ten slots, 0 to 9. Finger 999
    // then gets -1 until slot 1 is released, and it takes over exactly that slot.
    for (int id = 702; id < 710; ++id) EXPECT_GE(slots.FingerSlot(id, true), 2);
    EXPECT_EQ(slots.FingerSlot(999, true), -1);
    slots.ReleaseFinger(first);
    EXPECT_EQ(slots.FingerSlot(999, true), first);

    slots.Send(PointerEvent::Kind::Down, 0, {540, 960}, onPress);
    slots.Send(PointerEvent::Kind::Down, 1, {100, 200}, onPress);
    take = true;
    slots.Send(PointerEvent::Kind::Down, 2, {300, 400}, onPress);  // the app takes this one
    slots.Send(PointerEvent::Kind::Move, 0, {550, 960}, onPress);  // only presses are offered
    Frames(1);
    // Three presses were offered, including the one the app took, and the Move was not. Just the
    // two refused presses become touches, with the slot number as their finger id.
    EXPECT_EQ(offered.size(), 3u);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

}  // namespace
