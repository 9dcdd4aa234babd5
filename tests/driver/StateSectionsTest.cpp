// The registry of state sections: sections follow their owners, replace by name, and a failing provider
// never breaks a dump.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "services/StateSections.h"

namespace purrfall {
namespace {

TEST(StateSections, SectionsFollowTheirOwnersAndFailSoftly) {
    Engine engine;
    StateSections& sections = engine.Service<StateSections>();
    GameObject& owner = engine.CreateObject("controller");
    sections.Add(
        "controller",
        [] {
            return nlohmann::json{{"coinNumber", 1}};
        },
        owner.Handle());
    sections.Add(
        "controller",
        [] {
            return nlohmann::json{{"coinNumber", 2}};
        },
        owner.Handle());  // replaces
    sections.Add("sound", []() -> nlohmann::json { throw std::runtime_error("no device"); });
    sections.Add("balls", [] { return nlohmann::json::array({1, 2}); });

    nlohmann::json state;
    sections.WriteInto(state);
    EXPECT_EQ(state["controller"]["coinNumber"], 2);
    EXPECT_EQ(state["sound"]["error"], "no device");
    EXPECT_EQ(state["balls"].size(), 2u);

    nlohmann::json only;
    sections.WriteInto(only, "balls");
    EXPECT_EQ(only.size(), 1u);

    engine.Destroy(owner.Handle());
    engine.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(sections.Has("controller"));
    sections.Remove("balls");
    nlohmann::json after;
    sections.WriteInto(after);
    EXPECT_FALSE(after.contains("controller"));
    EXPECT_FALSE(after.contains("balls"));
    EXPECT_TRUE(after.contains("sound"));
}

// The controller object's components each publish their own fields into one "controller" section.
TEST(StateSections, PartsOfOneSectionMergeAndEachFollowsItsOwner) {
    Engine engine;
    StateSections& sections = engine.Service<StateSections>();
    GameObject& core = engine.CreateObject("core");
    GameObject& cloud = engine.CreateObject("cloud");
    sections.AddPart(
        "controller", "core",
        [] {
            return nlohmann::json{{"coinNumber", 1}};
        },
        core.Handle());
    sections.AddPart(
        "controller", "cloud",
        [] {
            return nlohmann::json{{"cloudSaveCheck", false}};
        },
        cloud.Handle());
    sections.AddPart(
        "controller", "cloud",
        [] {
            return nlohmann::json{{"cloudSaveCheck", true}};
        },
        cloud.Handle());  // replaces that part only

    nlohmann::json state{{"controller", {{"stale", 1}}}};
    sections.WriteInto(state, "controller");
    EXPECT_EQ(state["controller"], (nlohmann::json{{"coinNumber", 1}, {"cloudSaveCheck", true}}));

    engine.Destroy(cloud.Handle());
    engine.RunFrame(1.0 / 60.0);
    nlohmann::json after;
    sections.WriteInto(after);
    EXPECT_EQ(after["controller"], (nlohmann::json{{"coinNumber", 1}}));
}

}  // namespace
}  // namespace purrfall
