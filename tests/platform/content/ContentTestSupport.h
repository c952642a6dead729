#pragma once
// Shared set-up of the content tests: the fixture project, opened once per test.

#include "ContentTestTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace content_test {

inline std::string FixtureDir(const std::string& name = "project") {
    return std::string(SKIPPERHOP_TEST_FIXTURES) + "/content/" + name;
}

inline std::shared_ptr<platform::ContentProject> OpenFixture() {
    RegisterContentTestTypes();
    auto project = platform::ContentProject::Open(FixtureDir());
    EXPECT_TRUE(project) << project.error().ToString();
    return project.value_or(nullptr);
}

// The world's scene manager on the fixture project, with scene buildIndex loaded.
inline platform::SceneManager& LoadFixtureScene(
    platform::World& world, const std::shared_ptr<platform::ContentProject>& project,
    int buildIndex) {
    platform::SceneManager& scenes = platform::SceneManager::Of(world);
    scenes.SetProject(project);
    EXPECT_TRUE(scenes.LoadSceneNow(buildIndex));
    return scenes;
}

}  // namespace content_test
