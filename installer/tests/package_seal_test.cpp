// Sealed packages: what the seal covers, each kind of damage found, a seal file that is hostile
// input, and what sealing refuses.
#include "moravel/package_seal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/exit_code.h"
#include "platform/path.h"
#include "symbolic_link.h"

namespace {

using moravel::SealProblemKind;
using moravel_test::ScratchFolder;

constexpr char kAbcDigest[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // of "abc"

// A package with a folder the empty-folder block empties (and a subfolder of it, which stays).
void WritePackage(const ScratchFolder& package) {
    package.Write("command.mrv", ":WIN32\r\n:EMPTY_DIR_LIST_START\r\nlogs\r\n:EMPTY_DIR_LIST_END\r\n");
    package.Write("files/App.exe", "abc");
    package.Write("files/bin/tool.dll", "tool");
    package.Write("files/logs/old.log", "emptied when the package is opened");
    package.Write("files/logs/keep/kept.txt", "stays");
    package.Write("NoUpdateFiles/conf/user.ini", "defaults");
}

moravel::SealVerification Verify(const ScratchFolder& package) {
    moravel::CommandFile file;
    EXPECT_TRUE(moravel::ReadCommandFile(moravel::CommandFilePath(package.Path()), file));
    return moravel::VerifyPackageSeal(package.Path(), file);
}

struct Problem {
    SealProblemKind kind;
    std::string name;
    int line = 0;
    bool operator==(const Problem&) const = default;
};
void PrintTo(const Problem& p, std::ostream* os) {
    *os << "{kind " << static_cast<int>(p.kind) << ", '" << p.name << "', line " << p.line << "}";
}

std::vector<Problem> ProblemsOf(const moravel::SealVerification& verification) {
    std::vector<Problem> problems;
    for (const moravel::SealProblem& p : verification.problems) problems.push_back({p.kind, p.name, p.line});
    return problems;
}

void Seal(const ScratchFolder& package) {
    const moravel::SealOutcome outcome = moravel::SealPackage(package.Path());
    ASSERT_EQ(outcome.exitCode, platform::kExitDone) << outcome.report;
}

TEST(PackageSeal, SealListsEveryFileButWhatTheBlockEmpties) {
    ScratchFolder package;
    WritePackage(package);
    const moravel::SealOutcome outcome = moravel::SealPackage(package.Path());
    EXPECT_EQ(outcome.exitCode, platform::kExitDone) << outcome.report;
    EXPECT_EQ(outcome.report.rfind("sealed: 5 files in ", 0), 0u) << outcome.report;
    // sha256sum's lines, sorted by name, '/' between levels.
    std::istringstream seal(package.Read("package.sha256"));
    std::vector<std::string> names;
    for (std::string line; std::getline(seal, line);) {
        ASSERT_GT(line.size(), 66u) << line;
        EXPECT_EQ(line.substr(64, 2), "  ") << line;
        names.push_back(line.substr(66));
        if (names.back() == "files/App.exe") {
            EXPECT_EQ(line.substr(0, 64), kAbcDigest);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NoUpdateFiles/conf/user.ini", "command.mrv", "files/App.exe",
                                               "files/bin/tool.dll", "files/logs/keep/kept.txt"}));

    const moravel::SealVerification verification = Verify(package);
    EXPECT_TRUE(verification.sealed);
    EXPECT_EQ(verification.verified, 5u);
    EXPECT_EQ(ProblemsOf(verification), std::vector<Problem>{});
}

TEST(PackageSeal, WithoutSealNothingIsVerified) {
    ScratchFolder package;
    WritePackage(package);
    const moravel::SealVerification verification = Verify(package);
    EXPECT_FALSE(verification.sealed);
    EXPECT_TRUE(verification.problems.empty());
    moravel::CommandFile file;
    EXPECT_EQ(moravel::DamagedPackageRefusal(package.Path(), file), std::nullopt);
}

// Damage done to a sealed package, one row each, and the problems it must give.
struct DamageCase {
    const char* name;
    std::function<void(const ScratchFolder&)> damage;
    std::vector<Problem> expected;
};

const std::vector<DamageCase> kDamageCases = {
    {"OneByteChanged", [](const ScratchFolder& p) { p.Write("files/App.exe", "abd"); },
     {{SealProblemKind::Differs, "files/App.exe"}}},
    {"CutShort", [](const ScratchFolder& p) { p.Write("files/bin/tool.dll", "to"); },
     {{SealProblemKind::Differs, "files/bin/tool.dll"}}},
    {"CommandFileChanged",
     [](const ScratchFolder& p) { p.Write("command.mrv", ":X64\r\n:EMPTY_DIR_LIST_START\r\nlogs\r\n:EMPTY_DIR_LIST_END\r\n"); },
     {{SealProblemKind::Differs, "command.mrv"}}},
    {"FileRemoved", [](const ScratchFolder& p) { std::filesystem::remove(p.At("NoUpdateFiles/conf/user.ini")); },
     {{SealProblemKind::Missing, "NoUpdateFiles/conf/user.ini"}}},
    {"FileAdded", [](const ScratchFolder& p) { p.Write("files/bin/extra.dll", "extra"); },
     {{SealProblemKind::NotListed, "files/bin/extra.dll"}}},
    {"FileBecameAFolder",
     [](const ScratchFolder& p) {
         std::filesystem::remove(p.At("files/App.exe"));
         p.MakeFolder("files/App.exe");
     },
     {{SealProblemKind::Unreadable, "files/App.exe"}}},
    // The block empties its folders before any verification: what it deletes or leaves there is
    // passed over; its subfolders are not.
    {"EmptiedFolderPassedOver",
     [](const ScratchFolder& p) {
         p.Write("files/logs/new.log", "written since");
         p.Write("files/logs/keep/kept.txt", "changed");
     },
     {{SealProblemKind::Differs, "files/logs/keep/kept.txt"}}},
    {"EveryProblemInNameOrder",
     [](const ScratchFolder& p) {
         p.Write("files/zz.txt", "new");
         p.Write("files/App.exe", "changed");
         std::filesystem::remove(p.At("files/bin/tool.dll"));
     },
     {{SealProblemKind::Differs, "files/App.exe"},
      {SealProblemKind::Missing, "files/bin/tool.dll"},
      {SealProblemKind::NotListed, "files/zz.txt"}}},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SealDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SealDamage, IsFound) {
    ScratchFolder package;
    WritePackage(package);
    Seal(package);
    GetParam().damage(package);
    moravel::CommandFile file;
    moravel::ReadCommandFile(moravel::CommandFilePath(package.Path()), file);
    EXPECT_EQ(ProblemsOf(moravel::VerifyPackageSeal(package.Path(), file)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Package, SealDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal names the first problem on its second line.
TEST(PackageSeal, RefusalNamesTheFirstProblem) {
    ScratchFolder package;
    WritePackage(package);
    Seal(package);
    package.Write("files/bin/tool.dll", "damaged");
    package.Write("files/zz.txt", "new");
    moravel::CommandFile file;
    moravel::ReadCommandFile(moravel::CommandFilePath(package.Path()), file);
    const std::string sep(1, platform::PathSeparator());
    EXPECT_EQ(moravel::DamagedPackageRefusal(package.Path(), file),
              "エラー： パッケージが壊れています\nfiles" + sep + "bin" + sep + "tool.dll: its bytes differ from package.sha256");
}

// package.sha256 is input: lines that are none of its format, or name something outside the
// package's three parts, are problems of their own and are never opened.
TEST(PackageSeal, HostileSealLines) {
    ScratchFolder package;
    WritePackage(package);
    package.Write("outside.txt", "abc");
    package.Write("files/App.exe", "abc");
    const std::string d = kAbcDigest;
    package.Write("package.sha256", d + "  ../outside.txt\n" +                 // 1: leaves the package
                                        d + "  outside.txt\n" +                // 2: not one of its parts
                                        d + "  files/../outside.txt\n" +       // 3: a parent level
                                        d + "  files/./App.exe\n" +            // 4: a level of dots
                                        "\\" + d + "  files\\\\..\\\\x\n" +    // 5: a backslash
                                        d.substr(1) + "  files/App.exe\n" +    // 6: a digest too short
                                        "\n" +                                 // 7: empty
                                        d + "*files/App.exe\n" +               // 8: one blank only
                                        "\\" + d + "  files/\\qx\n" +          // 9: no such escape
                                        d + " *files/App.exe\r\n" +            // 10: binary mark, CR LF: good
                                        d + "  files/App.exe\n" +              // 11: twice
                                        "/etc/passwd\n");                      // 12
    const std::vector<Problem> lines = {
        {SealProblemKind::BadLine, "", 1},  {SealProblemKind::BadLine, "", 2}, {SealProblemKind::BadLine, "", 3},
        {SealProblemKind::BadLine, "", 4},  {SealProblemKind::BadLine, "", 5}, {SealProblemKind::BadLine, "", 6},
        {SealProblemKind::BadLine, "", 7},  {SealProblemKind::BadLine, "", 8}, {SealProblemKind::BadLine, "", 9},
        {SealProblemKind::BadLine, "files/App.exe", 11}, {SealProblemKind::BadLine, "", 12}};
    std::vector<Problem> expected = lines;
    // The rest of the package is measured against the one good line.
    for (const char* name : {"NoUpdateFiles/conf/user.ini", "command.mrv", "files/bin/tool.dll",
                             "files/logs/keep/kept.txt"}) {
        expected.push_back({SealProblemKind::NotListed, name});
    }
    const moravel::SealVerification verification = Verify(package);
    EXPECT_EQ(ProblemsOf(verification), expected);
    EXPECT_EQ(verification.verified, 1u);
}

// A line feed in a name (Linux) is sealed with sha256sum's escapes, read back, and shown escaped
// where a person reads it, so that it adds no line to a message or a journal.
#ifndef _WIN32
TEST(PackageSeal, NamesWithLineBreaksRoundTrip) {
    ScratchFolder package;
    WritePackage(package);
    package.Write("files/two\nlines.txt", "x");
    package.Write("files/carriage\rreturn.txt", "y");
    Seal(package);
    const std::string seal = package.Read("package.sha256");
    EXPECT_NE(seal.find("\n\\2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881  files/two\\nlines.txt\n"),
              std::string::npos)
        << seal;
    EXPECT_NE(seal.find("  files/carriage\\rreturn.txt\n"), std::string::npos) << seal;
    EXPECT_EQ(ProblemsOf(Verify(package)), std::vector<Problem>{});

    package.Write("files/two\nlines.txt", "z");
    moravel::CommandFile file;
    moravel::ReadCommandFile(moravel::CommandFilePath(package.Path()), file);
    EXPECT_EQ(moravel::DamagedPackageRefusal(package.Path(), file),
              "エラー： パッケージが壊れています\nfiles/two\\x0Alines.txt: its bytes differ from package.sha256");
}
#endif

// What a seal cannot vouch for is refused before anything is written.
TEST(PackageSeal, SealingRefusesALink) {
    ScratchFolder package;
    WritePackage(package);
    std::string why;
    if (!test_links::MakeSymbolicLink(package.At("files/App.exe"), package.At("files/alias.exe"), false, why)) {
        GTEST_SKIP() << "no symbolic links: " << why;
    }
    const moravel::SealOutcome refused = moravel::SealPackage(package.Path());
    EXPECT_EQ(refused.exitCode, platform::kExitRefused);
    EXPECT_NE(refused.report.find("alias.exe: a link, which a seal cannot vouch for\n"), std::string::npos)
        << refused.report;
    EXPECT_FALSE(package.Exists("package.sha256"));
}

TEST(PackageSeal, SealingRefusesAPackageWithoutCommandFile) {
    ScratchFolder package;
    package.Write("files/App.exe", "abc");
    const moravel::SealOutcome refused = moravel::SealPackage(package.Path());
    EXPECT_EQ(refused.exitCode, platform::kExitRefused);
    EXPECT_EQ(refused.report, "エラー： コマンドファイルが有りません\n");
    EXPECT_FALSE(package.Exists("package.sha256"));
}

}  // namespace
