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

}  // namespace
}  // namespace purrfall
