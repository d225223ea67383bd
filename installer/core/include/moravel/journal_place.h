#pragma once
// Where journals go when the user names no file: one file per run in the user's state folder
// (Windows "%LOCALAPPDATA%\Moravel\logs", Linux "$XDG_STATE_HOME/moravel/logs").
#include <ctime>
#include <string>
#include <string_view>

namespace moravel {

// The default journal folder; empty when the system names no state folder.
std::string DefaultJournalFolder();

// A name in `folder` for a run that started at `start` (UTC): "YYYYMMDD-HHMMSS.log", or with
// "-2", "-3"... before ".log" when a journal of that name exists already. A `tag` goes after the
// time ("YYYYMMDD-HHMMSS-busy.log"): a name no run's own journal takes.
std::string NewJournalPath(const std::string& folder, std::time_t start, std::string_view tag = {});

// "2026-12-16T23:40:01Z".
std::string JournalTime(std::time_t moment);

}  // namespace moravel
