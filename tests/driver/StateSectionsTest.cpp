// The registry of state sections: sections follow their owners, replace by name, gather the parts several
// owners publish, and a failing provider never breaks a dump.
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

// The components of one object each publish their part of a section: the parts come together in one
// object whichever was added first, each goes with its owner, and replacing the section keeps the parts.
TEST(StateSections, PartsOfOneSectionComeTogether) {
    Engine engine;
    StateSections& sections = engine.Service<StateSections>();
    GameObject& spawner = engine.CreateObject("spawner");
    GameObject& core = engine.CreateObject("core");
    sections.Extend(
        "controller",
        [] {
            return nlohmann::json{{"nowBallNumber", 3}};
        },
        spawner.Handle());
    sections.Add(
        "controller",
        [] {
            return nlohmann::json{{"coinNumber", 1}};
        },
        core.Handle());
    sections.Add(
        "controller",
        [] {
            return nlohmann::json{{"coinNumber", 2}};
        },
        core.Handle());

    nlohmann::json state;
    sections.WriteInto(state);
    EXPECT_EQ(state["controller"], (nlohmann::json{{"coinNumber", 2}, {"nowBallNumber", 3}}));

    engine.Destroy(spawner.Handle());
    engine.RunFrame(1.0 / 60.0);
    nlohmann::json after;
    sections.WriteInto(after);
    EXPECT_EQ(after["controller"], (nlohmann::json{{"coinNumber", 2}}));
}

}  // namespace
}  // namespace purrfall
