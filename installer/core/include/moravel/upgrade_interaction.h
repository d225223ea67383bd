#pragma once
// How the installer's logic reaches the user: the program's window implements this; tests record.
#include <functional>
#include <string_view>

namespace moravel {

enum class MessageKind { Information, Error };

// Where one step's messages go (a recorder in tests, the interaction in a run).
using MessageSink = std::function<void(std::string_view utf8Text, MessageKind kind)>;

class UpgradeInteraction {
public:
    virtual ~UpgradeInteraction() = default;
    // A modal message with one OK button; returns when the user has seen it.
    virtual void ShowMessage(std::string_view utf8Text, MessageKind kind) = 0;
    // The busy indicator, shown from the moment the main copy runs until the last step is done.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // While busy: what the run does now, one line ("コピー中… 1,234 / 5,000"). Called every 100 ms
    // or so while a step lasts, often with the line it showed already, so that a window can answer
    // in between; it must return soon. A run without a window (the console, a script) shows none.
    virtual void ShowProgress(std::string_view utf8Status) { (void)utf8Status; }
};

}  // namespace moravel
