#pragma once
// A scratch package folder for tests: files are written byte for byte, paths use the platform's
// separator, and the folder is removed afterwards.
#include <string>

#include "scratch_folder.h"

namespace moravel_test {

class ScratchFolder : public test_support::ScratchFolder {
public:
    ScratchFolder() : test_support::ScratchFolder("moravel-test-") {}

    // `relative` ('/'-separated) below the folder, in the platform's form; on Linux a backslash
    // stays part of a name.
    std::string At(const std::string& relative) const;

    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;
};

// Moravel's registry store and its state folder (journals, a killed run's note) inside `scratch`
// for a test of whole runs. Linux only: on Windows the system's registry and profile stay.
void KeepMoravelStateIn(const ScratchFolder& scratch);

}  // namespace moravel_test
