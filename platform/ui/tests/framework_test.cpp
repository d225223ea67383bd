// The class library around the dialogs: the application object, string resources, the run.
#include <gtest/gtest.h>

#include "common/message_caption.h"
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

// Message boxes carry the main dialog's caption, not the lower-case name of a Linux executable.
TEST(Framework, MessageBoxesAreTitledWithTheMainDialogsCaption) {
    ui::CWinApp app;
    EXPECT_EQ(ui::MessageBoxCaption(), "ui_tests");  // no main dialog yet
    ui::CDialog main(IDD_TEST);
    app.mainWindow = &main;
    EXPECT_EQ(ui::MessageBoxCaption(), "テスト \"引用\"");
    ui::CDialog untitled(IDD_TEST_CHILD + 100);  // no such template
    app.mainWindow = &untitled;
    EXPECT_EQ(ui::MessageBoxCaption(), "ui_tests");
    app.mainWindow = nullptr;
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
