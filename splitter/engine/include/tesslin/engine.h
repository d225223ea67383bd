#pragma once
// Everything the splitter application uses of the engine.
#include "tesslin/fifo.h"
#include "tesslin/output_path.h"
#include "tesslin/settings_file.h"
#include "tesslin/split_plan.h"
#include "tesslin/split_programs.h"
#include "tesslin/split_settings.h"
