/*
 * Drives the sound manager against a preference store and an audio back end that records what is
 * played. Each test builds a manager, usually through make() with a list of records, then sets the
 * volume or plays and stops effects, and reads the outcome from the store, the effects source or
 * the recorded events. The store holds the volume and the setter carries it on to the source, so
 * the two are checked together. Later tests cover the choice of record and clip, and which manager
 * remains after copies and scene loads.
 */
#include "game/services/ZQSoundManager.h"

#include "DeviceFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <cmath>

using engine::AudioEvent;
using game::SoundType;
using game::ZQSound;
using game::ZQSoundManager;

namespace {

struct SoundManagerTest : servicetest::DeviceFixture {
    ZQSoundManager& make(std::vector<ZQSound> sounds = {}) {
        // The records are assigned inside the callback, so the object is complete by the time
        // instantiate returns it to the test.
        return world.instantiate([&](engine::World& w) -> ZQSoundManager& {
            auto& o = w.createObject("Sounds");
            o.addComponent<engine::AudioSource>();
            auto& m = o.addComponent<ZQSoundManager>();
            m.sounds = std::move(sounds);
            return m;
        });
    }
    // Volume and pitch default to 1, the neutral value of both, so a test names only what it
    // varies.
    static ZQSound record(SoundType type, std::vector<engine::ClipPtr> clips, float volume = 1.0f, float pitch = 1.0f) {
        ZQSound s;
        s.type = type;
        s.clips = std::move(clips);
        s.volume = volume;
        s.pitch = pitch;
        return s;
    }
};

}  // namespace

TEST_F(SoundManagerTest, AbsentVolumeReadsOneAndSoundIsOn) {
    auto& m = make();
    EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 1.0f);
    EXPECT_TRUE(m.IsSoundEnabled());
    // Reading the default must not write it: the key stays absent until somebody sets a volume.
    EXPECT_FALSE(store->hasKey("SOUND_VOLUME"));
    EXPECT_FLOAT_EQ(m.effectsSource()->volume(), 1.0f);
}

TEST_F(SoundManagerTest, VolumeSetterClampsStoresAndReachesTheSource) {
    auto& m = make();
    const struct {
        float written, stored;
        // The stored range is 0 to 1, and sound counts as on for anything above 0. NaN needs its
        // own case because it compares false with every number, so a clamp built on comparisons
        // can let it through; here it has to end as 0.
        bool enabled;
    } cases[] = {{1.3f, 1.0f, true},
                 {-0.2f, 0.0f, false},
                 {0.35f, 0.35f, true},
                 {0.0f, 0.0f, false},
                 {std::nanf(""), 0.0f, false}};
    for (const auto& c : cases) {
        m.SOUND_VOLUME(c.written);
        // The fallback of -1 is outside the stored range, so a setter that wrote nothing would
        // show up here.
        EXPECT_FLOAT_EQ(store->getFloat("SOUND_VOLUME", -1.0f), c.stored) << c.written;
        EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), c.stored);
        EXPECT_EQ(m.IsSoundEnabled(), c.enabled) << c.written;
        EXPECT_FLOAT_EQ(m.effectsSource()->volume(), c.stored);
    }
}

// The switch and the volume share one value. Switching off overwrites the 0.4 with 0, so switching
// on has nothing to restore and gives 1.
TEST_F(SoundManagerTest, SetSoundStoresOneOrZeroNotThePreviousVolume) {
    auto& m = make();
    m.SOUND_VOLUME(0.4f);
    m.SetSound(false);
    EXPECT_FALSE(m.IsSoundEnabled());
    EXPECT_FLOAT_EQ(m.effectsSource()->volume(), 0.0f);
    m.SetSound(true);
    EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 1.0f);
    EXPECT_FLOAT_EQ(m.effectsSource()->volume(), 1.0f);
}

TEST_F(SoundManagerTest, VolumeIsReadFromTheStoreEveryTimeAndAtCreation) {
    // Written before make(), so the source can only have 0.25 from the manager's own read at
    // creation.
    store->setFloat("SOUND_VOLUME", 0.25f);
    auto& m = make();
    EXPECT_FLOAT_EQ(m.effectsSource()->volume(), 0.25f);
    store->setFloat("SOUND_VOLUME", 0.0f);  // written behind the manager's back
    EXPECT_FALSE(m.IsSoundEnabled());
}

namespace {

// Counts the reads of float values that reach the back end.
class CountingStore : public engine::MemoryStore {
public:
    int floatReads = 0;

protected:
    float readFloat(const std::string& key, float defaultValue) override {
        ++floatReads;
        return MemoryStore::readFloat(key, defaultValue);
    }
};

}  // namespace

// The truck's sounds ask for the volume every frame: the store is read again only after a write.
TEST_F(SoundManagerTest, VolumeIsReadFromTheStoreOnlyAfterItChanged) {
    auto counting = std::make_shared<CountingStore>();
    world.setService<engine::PreferenceStore>(counting);
    auto& m = make();
    counting->setFloat("SOUND_VOLUME", 0.5f);
    // Taken after the manager is made and the volume written, so reads made during creation don't
    // count.
    const int before = counting->floatReads;
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 0.5f);
    // Ten queries cost one read: the first one after the write fetches the value and the other
    // nine reuse it.
    EXPECT_EQ(counting->floatReads, before + 1);
    // A write of another key, or one held in an open batch, is seen at the next query.
    counting->setInt("COINS", 3);
    EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 0.5f);
    {
        // The value has to be right both while the batch is open and after the scope closes it.
        engine::PreferenceStore::Batch batch(*counting);
        counting->setFloat("SOUND_VOLUME", 0.75f);
        EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 0.75f);
    }
    EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 0.75f);
    // Another store in the world's place is read, whatever revision the last one had.
    auto other = std::make_shared<engine::MemoryStore>();
    other->setFloat("SOUND_VOLUME", 0.2f);
    world.setService<engine::PreferenceStore>(other);
    EXPECT_FLOAT_EQ(m.SOUND_VOLUME(), 0.2f);
}

// The number is the type's value, not a position in the list: GameStart sits at index 1 but is
// played by 3. The scale is the record's volume alone, 0.5, and the heard volume is 0.8 × 0.5 =
// 0.4.
TEST_F(SoundManagerTest, PlayByNumberAndByTypePickTheSameRecordAsAOneShot) {
    auto& m = make({record(SoundType::BUTTON, {clip("click")}), record(SoundType::GameStart, {clip("count")}, 0.5f)});
    m.SOUND_VOLUME(0.8f);
    m.Play(3);
    m.Play(SoundType::GameStart);
    ASSERT_EQ(audio->count(AudioEvent::Kind::OneShot), 2);
    for (const AudioEvent& e : audio->events()) {
        EXPECT_EQ(e.kind, AudioEvent::Kind::OneShot);
        EXPECT_EQ(e.clip, "count");
        EXPECT_FLOAT_EQ(e.scale, 0.5f);
        EXPECT_FLOAT_EQ(e.volume, 0.4f);  // heard: effects volume × the record's volume
    }
}

TEST_F(SoundManagerTest, OnlyTheFirstRecordOfATypeIsHeard) {
    auto& m = make({record(SoundType::Win, {clip("first")}), record(SoundType::Win, {clip("second")})});
    // Twenty plays make a lucky pass unlikely: an even pick between the two records would miss the
    // second one every time about once in a million runs.
    for (int i = 0; i < 20; ++i) m.Play(SoundType::Win);
    EXPECT_EQ(audio->countClip("first"), 20);
    EXPECT_EQ(audio->countClip("second"), 0);
}

TEST_F(SoundManagerTest, TypeWithoutARecordPlaysAndStopsNothingSilently) {
    engine::log::Capture log;
    auto& m = make({record(SoundType::BUTTON, {clip("click")})});
    m.Play(SoundType::Fail);
    m.Play(0);
    m.Play(11);
    EXPECT_TRUE(audio->events().empty());
    // Starts a click so that the following Stop has something it could wrongly silence.
    m.Play(1);
    m.Stop(4);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Stop), 0);
    EXPECT_TRUE(m.effectsSource()->isPlaying());
    // A type with no record is not worth a log line, unlike a record that exists but has no clips.
    EXPECT_TRUE(log.lines().empty());
}

// Both effects are one-shots on the one source, so stopping either type takes the other with it:
// the count falls from 2 to 0.
TEST_F(SoundManagerTest, EffectsOverlapAndStopOfAConfiguredTypeSilencesThemAll) {
    auto& m = make({record(SoundType::Win, {clip("win", 2.0f)}), record(SoundType::Coins, {clip("coin", 2.0f)})});
    m.Play(SoundType::Win);
    m.Play(SoundType::Coins);
    EXPECT_EQ(audio->mixer().oneShotCount(1), 2);
    m.Stop(5);
    EXPECT_FALSE(m.effectsSource()->isPlaying());
    EXPECT_EQ(audio->mixer().oneShotCount(1), 0);
}

TEST_F(SoundManagerTest, PitchOfTheRecordStaysOnTheSourceUntilTheNextEffect) {
    auto& m = make({record(SoundType::Star, {clip("star")}, 1.0f, 1.5f), record(SoundType::BUTTON, {clip("click")})});
    m.Play(SoundType::Star);
    EXPECT_FLOAT_EQ(m.effectsSource()->pitch(), 1.5f);
    m.Play(SoundType::Fail);  // no record: nothing changes
    EXPECT_FLOAT_EQ(m.effectsSource()->pitch(), 1.5f);
    // The record's default pitch of 1 is written too; without that, the click would be heard at
    // the star's 1.5.
    m.Play(SoundType::BUTTON);
    EXPECT_FLOAT_EQ(m.effectsSource()->pitch(), 1.0f);
}

TEST_F(SoundManagerTest, ClipsOfARecordComeUpUniformly) {
    // A fixed seed makes the picks repeat from run to run, so the statistical limit below can't
    // fail by chance now and then.
    world.random().seed(20240611);
    auto& m = make({record(SoundType::Coins, {clip("a"), clip("b"), clip("c")})});
    constexpr int kPlays = 3000;
    for (int i = 0; i < kPlays; ++i) m.Play(SoundType::Coins);
    const std::array<int, 3> counts{audio->countClip("a"), audio->countClip("b"), audio->countClip("c")};
    // Sums the squared distance from the expected 1000 plays for each clip, divided by 1000.
    // Counts of 1030, 990 and 980 would give 0.9 + 0.1 + 0.4 = 1.4, far under the limit.
    double chiSquare = 0.0;
    for (int c : counts) {
        const double expected = kPlays / 3.0;
        chiSquare += (c - expected) * (c - expected) / expected;
        EXPECT_GT(c, 0);
    }
    EXPECT_EQ(counts[0] + counts[1] + counts[2], kPlays);  // never an index past the end
    EXPECT_LT(chiSquare, 13.8);                            // two degrees of freedom, p = 0.001
}

TEST_F(SoundManagerTest, RecordWithoutClipsIsSkippedWithALogLine) {
    engine::log::Capture log;
    // Two different gaps: a list with no entries, and a list whose only entry is null.
    auto& m = make({record(SoundType::LetsGo, {}, 1.0f, 2.0f), record(SoundType::Star, {nullptr})});
    m.Play(SoundType::LetsGo);
    EXPECT_TRUE(log.contains("LetsGo has no clips"));
    // The skipped record asks for pitch 2, so a pitch still at 1 shows that the clips are checked
    // before the source is touched.
    EXPECT_FLOAT_EQ(m.effectsSource()->pitch(), 1.0f);
    m.Play(SoundType::Star);
    EXPECT_TRUE(log.contains("Star has an empty clip"));
    EXPECT_TRUE(audio->events().empty());
}

TEST_F(SoundManagerTest, OneManagerSurvivesSceneLoadsAndACopyRemovesItself) {
    // The scene is empty, so a manager found after the load must have been carried over.
    world.registerScene("A", [](engine::World&) {});
    auto& first = make({record(SoundType::BUTTON, {clip("click")})});
    EXPECT_EQ(ZQSoundManager::Instance(world), &first);
    make();  // a copy: it removes its own object at once (outside a frame nothing waits)
    EXPECT_EQ(world.find("Sounds"), &first.object());
    EXPECT_EQ(world.findComponents<ZQSoundManager>().size(), 1u);
    world.loadSceneNow("A");
    EXPECT_EQ(ZQSoundManager::Instance(world), &first);
    EXPECT_EQ(world.findComponents<ZQSoundManager>().size(), 1u);
    // The copy was made without records, so a click here also shows that the configured manager is
    // the one left.
    ZQSoundManager::Instance(world)->Play(1);
    EXPECT_EQ(audio->countClip("click"), 1);
}

TEST_F(SoundManagerTest, AManagerWithoutASourceMakesItsOwn) {
    // Built without make(), which would have added an audio source.
    auto& m = world.createObject("Bare").addComponent<ZQSoundManager>();
    ASSERT_NE(m.effectsSource(), nullptr);
    EXPECT_EQ(&m.effectsSource()->object(), &m.object());
}
