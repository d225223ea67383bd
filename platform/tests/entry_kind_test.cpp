// What a name is, by one look at the name itself, on every system.
#include "platform/entry_kind.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/path.h"
#include "symbolic_link.h"
#include "test_folder.h"

namespace {

using platform_test::TestFolder;
using platform_test::WriteBytes;
using Kind = platform::EntryKind;

struct Expected {
    const char* name;
    Kind kind;
    std::uint64_t links;  // only for a file
};

void ExpectLooks(const TestFolder& folder, std::initializer_list<Expected> cases) {
    for (const Expected& c : cases) {
        const platform::NameLook look = platform::LookAtName(folder.Path(c.name));
        EXPECT_EQ(look.kind, c.kind) << c.name;
        EXPECT_EQ(platform::EntryKindOf(folder.Path(c.name)), c.kind) << c.name;
        if (c.kind == Kind::File) {
            EXPECT_EQ(look.links, c.links) << c.name;
        }
    }
}

// A file counts every name it has, whichever of them is looked at.
TEST(LookAtName, TellsNothingFilesAndFoldersApart) {
    TestFolder folder;
    WriteBytes(folder.Path("alone.txt"), "a");
    WriteBytes(folder.Path("shared.txt"), "b");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    std::error_code error;
    std::filesystem::create_hard_link(platform::NativePath(folder.Path("shared.txt")),
                                      platform::NativePath(folder.Path("sub\\other.txt")), error);
    ASSERT_FALSE(error) << error.message();
    ExpectLooks(folder, {
                            {"alone.txt", Kind::File, 1},
                            {"shared.txt", Kind::File, 2},
                            {"sub\\other.txt", Kind::File, 2},
                            {"sub", Kind::Folder, 0},
                            {"absent", Kind::Missing, 0},
                            {"absent\\deeper", Kind::Missing, 0},
                        });
}

// A link is told as a link whatever it points at, and never followed to a file with more names.
TEST(LookAtName, ALinkIsTheNameItself) {
    TestFolder folder;
    WriteBytes(folder.Path("file"), "x");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    std::string why;
    if (!test_links::MakeSymbolicLink(folder.Path("file"), folder.Path("to_file"), false, why) ||
        !test_links::MakeSymbolicLink(folder.Path("sub"), folder.Path("to_sub"), true, why) ||
        !test_links::MakeSymbolicLink(folder.Path("nowhere"), folder.Path("dangling"), false, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    ExpectLooks(folder, {
                            {"to_file", Kind::Link, 0},
                            {"to_sub", Kind::Link, 0},
                            {"dangling", Kind::Link, 0},
                            {"file", Kind::File, 1},
                        });
}

}  // namespace
