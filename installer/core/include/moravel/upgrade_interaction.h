#pragma once
// How the installer's logic reaches the user: the program's window implements this; tests record.
#include <functional>
#include <string_view>

namespace moravel {

enum class MessageKind { Information, Error };

// What to do about files other programs hold, before the run changes anything.
enum class FilesInUseAnswer {
    Retry,   // check again (the user pressed 再試行, or a wait goes on)
    Cancel,  // the user pressed キャンセル: the run ends cancelled
    GiveUp,  // nobody can answer, or the wait is over: the run ends busy
};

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
    // Files are held by other programs (`utf8Text` names them): a box with 再試行 and キャンセル
    // where a user is; a wait for them to be let go where none is. Without either, give up.
    virtual FilesInUseAnswer AskAboutFilesInUse(std::string_view utf8Text) {
        (void)utf8Text;
        return FilesInUseAnswer::GiveUp;
    }
};

}  // namespace moravel
