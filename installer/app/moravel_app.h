#pragma once
#include "ui/app.h"

// Moravel's application object: runs the installer dialog once; the program ends with it.
class CMoravelApp : public ui::CWinApp {
public:
    bool InitInstance() override;
    bool PreTranslateKeyDown(int virtualKey) override;
};
