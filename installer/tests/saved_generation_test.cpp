// The saved generation's own round trip: what BeginSaving writes is what a later start reads and
// puts back, registry values included.
#include "saved_generation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "package_fixture.h"
#include "platform/registry.h"
#include "moravel/registry_entries.h"

namespace {

using namespace moravel;

platform::RegistryValue String(const std::string& text) { return {1, text + '\0'}; }

class SavedGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        moravel_test::KeepMoravelStateIn(scratch);
        keyPath = "Software\\MoravelTests\\generation-" + std::to_string(std::random_device{}());
    }

    void SetValue(const std::string& name, const std::string& text) {
        platform::RegistryKey key;
        ASSERT_TRUE(key.Create(platform::RootKey::CurrentUser, keyPath));
        ASSERT_TRUE(key.SetString(name, text));
    }
    std::optional<std::string> Value(const std::string& name) {
        platform::RegistryKey key;
        std::string data;
        if (!key.Open(platform::RootKey::CurrentUser, keyPath) || !key.QueryValue(name, data)) return std::nullopt;
        return data.substr(0, data.find('\0'));
    }

    moravel_test::ScratchFolder scratch;
    std::string keyPath;
};

// A value the run writes twice gets the first write's old value back (the second one's "old"
// value is the run's own first write); a value the run created goes; a replaced file comes back
// from the generation through the state file as a later start reads it.
TEST_F(SavedGenerationTest, ReadBackAndRestoredAsBeforeTheRun) {
    scratch.Write("target/app.exe", "old app");
    scratch.Write("target/user.ini", "user\tdata");
    SetValue("Path", "before the run");

    SavedGeneration generation;
    generation.target = scratch.At("target");
    generation.moved = {"app.exe"};
    generation.created = {"new.dll"};
    generation.registry = {{"HKEY_CURRENT_USER", keyPath, "Path", String("before the run")},
                           {"HKEY_CURRENT_USER", keyPath, "Path", String("first write\tof the run")},
                           {"HKEY_CURRENT_USER", keyPath, "Fresh", std::nullopt}};
    ASSERT_TRUE(BeginSaving(generation));
    EXPECT_FALSE(scratch.Exists("target/app.exe"));  // moved aside, not copied
    scratch.Write("target/app.exe", "new app");
    scratch.Write("target/new.dll", "new dll");
    SetValue("Path", "second write");
    SetValue("Fresh", "fresh");

    std::vector<std::string> restored;
    const std::optional<std::string> recovered = RecoverInterruptedRun(restored);
    ASSERT_TRUE(recovered.has_value());
    EXPECT_EQ(*recovered, generation.target);
    EXPECT_EQ(scratch.Read("target/app.exe"), "old app");
    EXPECT_FALSE(scratch.Exists("target/new.dll"));
    EXPECT_EQ(scratch.Read("target/user.ini"), "user\tdata");
    EXPECT_EQ(Value("Path"), std::optional<std::string>("before the run"));
    EXPECT_EQ(Value("Fresh"), std::nullopt);
    SavedGeneration gone;
    EXPECT_FALSE(ReadGeneration(generation.target, gone));  // and nothing is pending any more
    restored.clear();
    EXPECT_FALSE(RecoverInterruptedRun(restored).has_value());
}

// The keys a run creates go with it, deepest first, when they are empty: the planned levels that
// did not exist are recorded (the existing parent is not) and read back from the state file. A
// run that never finished loses its remembered folder too, and the key made for it; an undone run
// keeps the folder remembered, and so that key.
TEST_F(SavedGenerationTest, KeysTheRunCreatedAreRemovedWhenEmpty) {
    const auto action = [](PlanActionKind kind, const std::string& key, const std::string& name) {
        PlanAction planned{kind};
        planned.phase = kind == PlanActionKind::Remember ? PlanPhase::Remember : PlanPhase::Registry;
        planned.undo = kind == PlanActionKind::Remember ? UndoKind::Remembered : UndoKind::RegistryValue;
        planned.root = "HKEY_CURRENT_USER";
        planned.key = key;
        planned.name = name;
        planned.value = "value";
        return planned;
    };
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "undone" : "recovered");
        keyPath += finished ? "-undone" : "-recovered";
        SetValue("Path", "before the run");  // the parent key exists
        scratch.Write("target/app.exe", "app");
        UpgradePlan plan;
        plan.targetFolder = scratch.At("target");
        plan.actions = {action(PlanActionKind::Registry, keyPath + "\\Made\\Deeper", "A"),
                        action(PlanActionKind::Registry, keyPath + "\\made\\DEEPER", "B"),  // the same key
                        action(PlanActionKind::Registry, keyPath, "Path"),
                        action(PlanActionKind::Remember, keyPath + "\\Kept", "DIR")};
        plan.actions[2].oldValue = String("before the run");
        SavedGeneration generation = PlanSaving(plan);
        ASSERT_EQ(generation.createdKeys.size(), 3u);
        EXPECT_EQ(generation.createdKeys[0].key, keyPath + "\\Made");
        EXPECT_EQ(generation.createdKeys[1].key, keyPath + "\\Made\\Deeper");
        EXPECT_EQ(generation.createdKeys[2].key, keyPath + "\\Kept");
        ASSERT_TRUE(BeginSaving(generation));
        const std::pair<std::string, std::string> written[] = {
            {"\\Made\\Deeper", "A"}, {"\\Made\\Deeper", "B"}, {"\\Kept", "DIR"}, {"", "Path"}};
        for (const auto& [made, name] : written) {
            platform::RegistryKey key;
            ASSERT_TRUE(key.Create(platform::RootKey::CurrentUser, keyPath + made));
            ASSERT_TRUE(key.SetString(name, "the run's"));
        }

        std::vector<std::string> restored;
        if (finished) {
            ASSERT_TRUE(MarkDone(generation.target));
            SavedGeneration saved;
            ASSERT_TRUE(ReadGeneration(generation.target, saved));
            ASSERT_TRUE(RestoreGeneration(saved, restored));
        } else {
            ASSERT_TRUE(RecoverInterruptedRun(restored).has_value());
        }
        platform::RegistryKey key;
        EXPECT_FALSE(key.Open(platform::RootKey::CurrentUser, keyPath + "\\Made"));
        EXPECT_EQ(key.Open(platform::RootKey::CurrentUser, keyPath + "\\Kept"), finished);  // holds "DIR"
        EXPECT_EQ(Value("Path"), std::optional<std::string>("before the run"));
    }
}

// A finished run that is undone; a second run that is put back leaves the first one's generation
// to undo; a run that changes nothing keeps the earlier undo point.
TEST_F(SavedGenerationTest, TheLastFinishedRunIsWhatUndoFinds) {
    scratch.Write("target/app.exe", "release 1");
    const std::string target = scratch.At("target");
    const auto upgrade = [&](const std::string& release) {
        SavedGeneration generation;
        generation.target = target;
        generation.moved = {"app.exe"};
        EXPECT_TRUE(BeginSaving(generation));
        scratch.Write("target/app.exe", release);
        return generation;
    };
    upgrade("release 2");
    ASSERT_TRUE(MarkDone(target));
    // The second run fails and is put back: the first one's generation is there again.
    const SavedGeneration second = upgrade("release 3");
    std::vector<std::string> restored;
    ASSERT_TRUE(RestoreGeneration(second, restored));
    EXPECT_EQ(scratch.Read("target/app.exe"), "release 2");
    // A run with nothing to save leaves it in place too.
    SavedGeneration nothing;
    nothing.target = target;
    ASSERT_TRUE(BeginSaving(nothing));
    ASSERT_TRUE(MarkDone(target));
    SavedGeneration first;
    std::string refusal;
    ASSERT_TRUE(ReadGeneration(target, first, &refusal)) << refusal;
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(UndoObstacles(first).empty());
    ASSERT_TRUE(RestoreGeneration(first, restored));
    EXPECT_EQ(scratch.Read("target/app.exe"), "release 1");
    EXPECT_FALSE(ReadGeneration(target, first, &refusal));
    EXPECT_EQ(refusal, "");  // nothing left to undo
}

// A state file that is well formed but was not written by this program's run (its token is not
// the one the user's state folder keeps), and one naming another folder, are refused; so is an
// undo of a file changed since the upgrade, before anything changes.
TEST_F(SavedGenerationTest, StatesThisProgramDidNotWriteAreRefused) {
    scratch.Write("target/app.exe", "old");
    const std::string target = scratch.At("target");
    SavedGeneration generation;
    generation.target = target;
    generation.moved = {"app.exe"};
    generation.created = {"new.dll"};
    ASSERT_TRUE(BeginSaving(generation));
    scratch.Write("target/app.exe", "new");
    scratch.Write("target/new.dll", "new dll");
    ASSERT_TRUE(MarkDone(target));
    const std::string state = scratch.At("target.moravel-saved/state.txt");
    const std::string genuine = scratch.Read("target.moravel-saved/state.txt");

    SavedGeneration read;
    std::string refusal;
    scratch.Write("target.moravel-saved/state.txt",
                  std::string(genuine).replace(genuine.find("token ") + 6, 32, std::string(32, 'b')));
    EXPECT_FALSE(ReadGeneration(target, read, &refusal));
    EXPECT_NE(refusal, "");
    EXPECT_FALSE(ReadGeneration(scratch.At("elsewhere"), read, &refusal));
    scratch.Write("target.moravel-saved/state.txt", genuine);
    ASSERT_TRUE(ReadGeneration(target, read, &refusal)) << refusal;

    scratch.Write("target/app.exe", "edited by the user");
    const std::vector<std::string> obstacles = UndoObstacles(read);
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_EQ(obstacles[0], "app.exe: changed since the upgrade");
}

}  // namespace
