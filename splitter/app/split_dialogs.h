#pragma once
// The split run's two moments with the user: the file-open dialog when the input cannot be
// opened, and the list of the program files it created.
#include <string>

#include "tesslin/engine.h"

class SplitDialogs : public tesslin::SplitInteraction {
public:
    bool PickInputFile(std::string& path) override;
    void ShowFileList(tesslin::CFifo& fileList) override;
};
