// Where the Win32 backend places its dialogs: the centring rule, and a dialog that places itself
// in its initialisation keeps its place (the end-to-end test sees the centring from outside).
#include <gtest/gtest.h>

#include "win32/window_placement.h"
#include "win32_test_support.h"

namespace {

TEST(Win32Placement, CentredOnTheOwnerAndKeptInsideTheWorkArea) {
    const RECT screen{0, 0, 1000, 700};
    const struct {
        const char* what;
        // The windows start at (0, 0), so their right and bottom are their width and height.
        RECT window, around, work;
        POINT expected;
    } cases[] = {
        {"centred on the work area", {0, 0, 400, 300}, screen, screen, {300, 200}},
        {"centred on an owner", {0, 0, 100, 50}, {200, 100, 600, 400}, screen, {350, 225}},
        {"an owner at the right and bottom edges", {0, 0, 300, 200}, {800, 600, 1100, 800}, screen, {700, 500}},
        {"an owner off the left and top edges", {0, 0, 300, 200}, {-400, -300, 0, 0}, screen, {0, 0}},
        {"larger than the work area: its top-left corner in sight", {0, 0, 1200, 900}, screen, screen, {0, 0}},
        {"a task bar at the left and top", {0, 0, 300, 200}, {0, 0, 200, 100}, {100, 40, 1000, 700}, {100, 40}},
    };
    for (const auto& c : cases) {
        // Centring comes first, the limits after: the owner at the right and bottom edges has its
        // centre at (950, 700), which gives (800, 600), and 1000 - 300 and 700 - 200 pull that
        // back to (700, 500). For the oversized window these limits are (-200, -200), so the left
        // and top edges must win.
        const POINT origin = ui::win32::CenteredOrigin(c.window, c.around, c.work);
        EXPECT_EQ(origin.x, c.expected.x) << c.what;
        EXPECT_EQ(origin.y, c.expected.y) << c.what;
    }
}

TEST(Win32Placement, DialogThatPlacesItselfInItsInitialisationKeepsItsPlace) {
    ProbeApp app;
    RECT shown{};
    ProbeDialog dialog;
    dialog.onInit = [&](ProbeDialog& d) {
        SetWindowPos(d.Handle(), nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read only once the dialog is up, so that a centring done after onInit would show as a
        // place other than (5, 7).
        AfterShown([&] {
            GetWindowRect(d.Handle(), &shown);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown.left, 5);
    EXPECT_EQ(shown.top, 7);
}

}  // namespace
