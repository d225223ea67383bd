// One Moravel upgrade with no dialog, with or without its saving, for timing:
//   moravel_upgrade_bench PACKAGE_FOLDER TARGET_FOLDER save|nosave
// Runs what the Start button runs (the package opened, the copy, verification and steps) with
// every message printed to standard error; exits with the upgrade's exit code.
#include <cstdio>
#include <string>
#include <string_view>

#include "moravel/command_file.h"
#include "moravel/upgrade_interaction.h"
#include "moravel/upgrade_run.h"

namespace {

class PrintingInteraction : public moravel::UpgradeInteraction {
public:
    void ShowMessage(std::string_view utf8Text, moravel::MessageKind) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8Text.size()), utf8Text.data());
    }
    void BeginBusy() override {}
    void EndBusy() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[3] : "";
    if (mode != "save" && mode != "nosave") {
        std::fprintf(stderr, "usage: moravel_upgrade_bench PACKAGE_FOLDER TARGET_FOLDER save|nosave\n");
        return platform::kExitBadUsage;
    }
    PrintingInteraction interaction;
    moravel::CommandFile file;
    std::vector<moravel::PlanAction> emptied;
    const moravel::PackageOpening opening = moravel::OpenPackage(argv[1], true, file, emptied, interaction);
    if (opening != moravel::PackageOpening::Ready && opening != moravel::PackageOpening::ReadyWith32BitNotice) {
        return platform::kExitRefused;
    }
    int exitCode = platform::kExitFailed;
    if (!moravel::StartUpgrade(argv[1], file, argv[2], emptied, interaction, exitCode, nullptr,
                               mode == "save")) {
        return platform::kExitRefused;
    }
    return exitCode;
}
