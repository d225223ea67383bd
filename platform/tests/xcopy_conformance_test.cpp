// The copy engine against what Windows' xcopy does, as recorded by Wine's conformance tests for
// its xcopy (programs/xcopy/tests/xcopy.c in the Wine source), where they touch the switches
// the engine supports (/s /e /c /q /y /r /i). The date switch /D and /K of those tests are not
// supported here and must be refused; rows that needed /D alongside /S run with /S alone.
// Like those tests, each row runs in a scratch folder holding an empty folder "xcopytest", an
// empty file "xcopy1" (read-only here, as in their attribute test) and a folder "xcopy test2".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/xcopy_engine.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;

struct Row {
    const char* name;
    // {path} is a path relative to the scratch folder, '\\' between levels: written bare on
    // Windows, and on Linux in quotes with '/' (there an unquoted '/' starts the switches).
    const char* arguments;
    int exitCode;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.arguments; }

std::string Native(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = platform::PathSeparator();
    }
    return native;
}

std::string Render(const std::string& arguments) {
    std::string out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != '{') {
            out += arguments[i];
            continue;
        }
        const std::size_t end = arguments.find('}', i);
        const std::string path = arguments.substr(i + 1, end - i - 1);
        out += platform::PathSeparator() == '\\' ? path : "\"" + Native(path) + "\"";
        i = end;
    }
    return out;
}

const Row kRows[] = {
    // Wine: "/D/S xcopytest xcopytest2\": an empty source with /S copies nothing and is no error.
    {"empty source with /S", "/S {xcopytest} {xcopytest2\\}", 0, {}, {"xcopytest2"}},
    // Switches run on right after the destination's trailing separator; /E makes the empty folder.
    {"switches after the separator", "{xcopytest} {xcopytest2\\}/S/E", 0, {"xcopytest2"}, {}},
    {"quoted switch", "{xcopytest} {xcopytest2\\} /S/\"E\"", 4, {}, {"xcopytest2"}},
    {"switch letters run together", "{xcopytest} {xcopytest2\\}/SE", 0, {"xcopytest2"}, {}},
    {"quoted paths with a blank", "/S/R/Y/I \"xcopytest\" \"xcopy test2\"", 0, {"xcopy test2"}, {}},
    {"file onto itself", "{xcopy1} {xcopy1}", 4, {"xcopy1"}, {}},
    // The read-only source gives a copy that is not read-only (checked below).
    {"read-only file into a folder", "{xcopy1} {xcopytest}", 0, {"xcopytest\\xcopy1"}, {}},
    // Switches the engine does not know are refused before anything is copied.
    {"keep attributes /K", "/K {xcopy1} {xcopytest}", 4, {}, {"xcopytest\\xcopy1"}},
    {"date /D", "/D:01-20-2000 {xcopy1} {xcopytest}", 4, {}, {"xcopytest\\xcopy1"}},
    {"hidden files /H", "/H {xcopy1} {xcopytest}", 4, {}, {"xcopytest\\xcopy1"}},
    // The installer's own form: a tree of empty folders only is copied and is no error.
    {"empty folders only", "{tree\\*.*} {copy\\*.*} /e/c/q/y/r", 0, {"copy\\a\\b", "copy\\c"}, {}},
    {"no paths", "/e/c/q/y/r", 4, {}, {}},
    {"three paths", "{xcopy1} {xcopytest} {copy}", 4, {}, {"xcopytest\\xcopy1", "copy"}},
};

class XcopyConformance : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        for (const char* name : {"xcopytest", "xcopy test2", "tree", "tree\\a", "tree\\a\\b", "tree\\c"}) {
            ASSERT_TRUE(platform::CreateFolder(folder_.Path(name)));
        }
        WriteBytes(folder_.Path("xcopy1"), "");
        ASSERT_TRUE(platform::SetReadOnly(folder_.Path("xcopy1"), true));
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
    }
    void TearDown() override { std::filesystem::current_path(saved_); }

    TestFolder folder_;
    std::filesystem::path saved_;
};

TEST_P(XcopyConformance, ExitCodeAndResult) {
    const Row& row = GetParam();
    platform::xcopy::Reporter hidden;
    EXPECT_EQ(platform::xcopy::RunArguments(Render(row.arguments), hidden), row.exitCode) << Render(row.arguments);
    for (const char* path : row.present) EXPECT_TRUE(platform::PathExists(folder_.Path(path))) << path;
    for (const char* path : row.absent) EXPECT_FALSE(platform::PathExists(folder_.Path(path))) << path;
    const std::string copied = folder_.Path("xcopytest\\xcopy1");
    if (platform::PathExists(copied)) {
        EXPECT_FALSE(platform::IsReadOnly(copied)) << "xcopy keeps read-only only with /K";
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Wine, XcopyConformance, ::testing::ValuesIn(kRows), RowName);

}  // namespace
