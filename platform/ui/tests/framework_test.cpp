// The class library around the dialogs: the application object, string resources, the run.
#include <gtest/gtest.h>

#include "test_ids.h"
#include "ui/app.h"
#include "ui/dialog.h"

namespace {

TEST(Framework, StringResourcesComeFromTheEmbeddedScript) {
    EXPECT_EQ(ui::LoadResourceString(IDS_GREETING), "こんにちは");
    EXPECT_EQ(ui::LoadResourceString(999), "");
}

TEST(Framework, TheExecutableTitleHasNoFolderAndNoExtension) {
    ui::CWinApp app;
    EXPECT_EQ(app.ExecutableTitle(), "ui_tests");
}

TEST(Framework, RunApplicationStartsTheCurrentApplication) {
    struct CountingApp : ui::CWinApp {
        int started = 0;
        bool InitInstance() override {
            ++started;
            return false;
        }
    };
    CountingApp outer;
    {
        CountingApp inner;  // the application constructed last is the current one
        EXPECT_EQ(ui::CWinApp::Current(), &inner);
        EXPECT_EQ(ui::RunApplication(), 0);
        EXPECT_EQ(inner.started, 1);
    }
    EXPECT_EQ(ui::CWinApp::Current(), &outer);
    EXPECT_EQ(outer.started, 0);
}

}  // namespace
