/*
 * Lets the user walk through folders and pick a folder or a file, from a list or by typing a path.
 * Navigate is the one place that changes folder: it reads the entries, refills the list and
 * rewrites the path line. Keys go to the part that has the focus, and end in another Navigate, in
 * Choose, or in done_ alone for a cancel. Draw also stores the list height and the cursor spot,
 * which the key handling and PlaceCursor use afterwards. Paths stay in the locale's encoding and
 * become UTF-8 just for the list and the path line.
 */
#include "terminal/path_browser.h"

#include <algorithm>
#include <vector>

#include "terminal/canvas.h"
#include "terminal/control_painter.h"
#include "terminal/curses_wide.h"
#include "terminal/edit_buffer.h"
#include "terminal/folder_listing.h"
#include "terminal/layer.h"
#include "terminal/list_model.h"
#include "terminal/list_view.h"
#include "terminal/modal_loop.h"
#include "terminal/palette.h"
#include "terminal/terminal_session.h"
#include "terminal/text_cells.h"

namespace ui::terminal {

namespace {

constexpr char kFolderCaption[] = "フォルダーの参照";
constexpr char kFileCaption[] = "開く";
constexpr char kFolderLabel[] = "フォルダー: ";
constexpr char kFileLabel[] = "ファイル名: ";
constexpr wchar_t kOk[] = L"OK";
constexpr wchar_t kCancel[] = L"キャンセル";
constexpr int kMaxCols = 76;
constexpr int kMaxRows = 24;

// The order is the Tab order, and kPartCount must stay last because the focus wraps round at it.
enum Part { kList, kPath, kOkButton, kCancelButton, kPartCount };

// For display only: opening an entry goes by its original name, so a name that does not convert
// exactly can still be opened.
std::string ShownName(const std::string& localeName) { return Utf8FromWide(WideFromLocale(localeName)); }

// The root already ends in a slash; without the special case "/" and "etc" would give "//etc".
std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

class PathBrowser final : public Layer {
public:
    PathBrowser(BrowseFor what, std::string_view title, const std::string& initial)
        : what_(what), title_(WideFromUtf8(title)) {
        // Only the folder picker starts from the caller's path. The members below are initialised
        // by now, so Navigate can fill them.
        Navigate(StartFolder(what == BrowseFor::Folder ? initial : std::string()));
    }

    // Writes `path` only when something was chosen; after a cancel, or when the layer cannot be
    // opened, it keeps its old value.
    bool Run(std::string& path) {
        if (!OpenLayer(*this)) return false;
        RunModalLoop([this] { return done_; }, [this](const Key& key) { OnKey(key); });
        // The menu draws in a sub-window of stdscr, so it is given back before the layer closes.
        list_.view.Release();
        CloseLayer(*this);
        if (!chosen_) return false;
        path = result_;
        return true;
    }

    void Draw() override {
        const Rect frame = FrameRect();
        Canvas canvas(frame);
        canvas.Fill(frame, Look(Role::Dialog));
        canvas.Frame(frame, Look(Role::Dialog));
        const std::wstring caption = WideFromUtf8(what_ == BrowseFor::Folder ? kFolderCaption : kFileCaption);
        canvas.Text(frame.row, frame.col + 2, L" " + caption + L" ", frame.cols - 4, Look(Role::Caption));

        const int left = frame.col + 2;
        const int width = frame.cols - 4;
        int row = frame.row + 1;
        if (!title_.empty()) {
            const auto lines = WrapToCells(title_, width);
            // At most two lines of the title are shown, which leaves the rows below to the list.
            for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
                canvas.Text(row++, left, lines[i], width, Look(Role::Dialog));
            }
        }
        const std::wstring label = WideFromUtf8(what_ == BrowseFor::Folder ? kFolderLabel : kFileLabel);
        const int labelCells = canvas.Text(row, left, label, width, Look(Role::Dialog));
        const Rect pathRect{row, left + labelCells, 1, std::max(1, width - labelCells)};
        cursor_ = PaintEditText(canvas, pathRect, path_, focus_ == kPath, true);
        ++row;

        const int buttonRow = frame.Bottom() - 2;
        // The list fills the rows between the path line and the buttons. With 24 rows from row 0
        // and no title, it starts at row 2, the buttons are on row 22, so the frame has 20 rows
        // and the list 18.
        const Rect listFrame{row, left, std::max(2, buttonRow - row), width};
        canvas.Frame(listFrame, Look(Role::Dialog));
        listRows_ = std::max(1, listFrame.rows - 2);
        const Rect listRect{listFrame.row + 1, listFrame.col + 1, listRows_, listFrame.cols - 2};
        // The height may have changed since the caret last moved, after a resize for one, so the
        // list is scrolled again before it is painted.
        list_.model.ScrollToCaret(listRows_);
        list_.view.Paint(canvas, listRect, list_.model.Items(), list_.model.Position(), focus_ == kList, true);

        const std::wstring ok = ButtonFace(kOk, 6, focus_ != kCancelButton);
        const std::wstring cancel = ButtonFace(kCancel, 14, focus_ == kCancelButton);
        const int buttonsCells = CellWidth(ok) + 2 + CellWidth(cancel);
        const int okCol = frame.col + std::max(1, (frame.cols - buttonsCells) / 2);
        canvas.Text(buttonRow, okCol, ok, CellWidth(ok), focus_ == kOkButton ? Look(Role::Focus) : Look(Role::Dialog));
        canvas.Text(buttonRow, okCol + CellWidth(ok) + 2, cancel, CellWidth(cancel),
                    focus_ == kCancelButton ? Look(Role::Focus) : Look(Role::Dialog));
    }

    void PlaceCursor() override {
        if (focus_ != kPath || !cursor_.shown) return;
        curs_set(1);
        move(cursor_.row, cursor_.col);
    }

private:
    struct EntryList {
        ListModel model{false};
        ListView view;
    };

    // On 100 by 40 cells the frame is 76 by 24 at column 12, row 8. Below 24 by 8 it stops
    // shrinking and starts at the top left corner.
    static Rect FrameRect() {
        Rect frame{0, 0, std::min(LINES, kMaxRows), std::min(COLS, kMaxCols)};
        frame.rows = std::max(frame.rows, 8);
        frame.cols = std::max(frame.cols, 24);
        frame.row = std::max(0, (LINES - frame.rows) / 2);
        frame.col = std::max(0, (COLS - frame.cols) / 2);
        return frame;
    }

    void Navigate(const std::string& folder) {
        folder_ = folder;
        entries_ = ListFolder(folder_, what_ == BrowseFor::File);
        list_.view.Release();
        // A new model puts caret and top back to 0. It is unsorted so that item i of the list
        // stays entries_[i], which OpenEntry and ShowPathOfCaret rely on.
        list_.model = ListModel(false);
        for (const auto& entry : entries_) {
            const std::string name = ShownName(entry.name);
            list_.model.Add(entry.isFolder && entry.name != ".." ? name + "/" : name);
        }
        ShowPathOfCaret();
    }

    // The path line follows the browser: the folder shown, or for files the file under the caret.
    void ShowPathOfCaret() {
        std::string shown = folder_;
        if (what_ == BrowseFor::File) {
            const int caret = list_.model.Caret();
            // The list can be empty while the caret is 0, hence the bounds check.
            const bool onFile = caret < static_cast<int>(entries_.size()) && !entries_[caret].isFolder;
            // Joining an empty name leaves a trailing slash, "/home/a/", so that a file name can
            // be typed right after it.
            shown = onFile ? Join(folder_, entries_[caret].name) : Join(folder_, "");
        }
        path_.SetText(ShownName(shown));
        path_.End();
    }

    std::string TypedPath() const { return LocaleFromWide(WideFromUtf8(path_.Text())); }

    void Choose(const std::string& path) {
        result_ = path;
        chosen_ = true;
        done_ = true;
    }

    void OpenEntry() {
        const int caret = list_.model.Caret();
        if (caret >= static_cast<int>(entries_.size())) return;
        const FolderEntry& entry = entries_[caret];
        if (entry.name == "..") {
            // Resolved rather than joined, so from "/home/a" the folder becomes "/home" and not
            // "/home/a/..".
            Navigate(ResolvePath(folder_, ".."));
        } else if (entry.isFolder) {
            // Join builds a new string before Navigate replaces entries_, which `entry` refers to.
            Navigate(Join(folder_, entry.name));
        } else {
            // Only the file browser gets here, as the folder picker lists no files.
            Choose(Join(folder_, entry.name));
        }
    }

    // The path line, from Enter in it or from OK: a folder is opened (or, for the folder picker
    // from OK, chosen); for files any other path is chosen, as a file-open dialog without
    // "must exist" does.
    void TakePath(bool fromOk) {
        const std::string typed = TypedPath();
        if (typed.empty()) {
            beep();
            return;
        }
        // Relative input counts from the folder shown: in "/home/a", "../b" gives "/home/b".
        const std::string resolved = ResolvePath(folder_, typed);
        if (IsFolder(resolved)) {
            if (what_ == BrowseFor::Folder && fromOk) {
                Choose(resolved);
            } else {
                Navigate(resolved);
            }
            return;
        }
        // A trailing slash asks for a folder, and this is none. The typed text is tested because
        // ResolvePath has removed the slash from `resolved`.
        if (what_ == BrowseFor::File && typed.back() != '/') {
            Choose(resolved);
            return;
        }
        beep();
    }

    void OnKey(const Key& key) {
        // These keys work the same in every part, so they are taken before the focus is looked at.
        switch (key.name) {
            case KeyName::Tab: FocusPart((focus_ + 1) % kPartCount); return;
            // Adding kPartCount keeps the sum from going negative: from kList, (0 + 4 - 1) % 4 is
            // kCancelButton.
            case KeyName::BackTab: FocusPart((focus_ + kPartCount - 1) % kPartCount); return;
            case KeyName::Escape: done_ = true; return;
            default: break;
        }
        switch (focus_) {
            case kList: ListKey(key); return;
            case kPath: PathKey(key); return;
            case kOkButton:
                if (key.name == KeyName::Enter || key.name == KeyName::Space) TakePath(true);
                return;
            case kCancelButton:
                if (key.name == KeyName::Enter || key.name == KeyName::Space) done_ = true;
                return;
            default: return;
        }
    }

    void FocusPart(int part) {
        focus_ = part;
        if (focus_ == kPath) path_.SelectAll();  // typing replaces the path, as in a dialog's edit box
    }

    void ListKey(const Key& key) {
        ListModel& model = list_.model;
        switch (key.name) {
            case KeyName::Up: model.MoveCaret(-1, listRows_); break;
            case KeyName::Down: model.MoveCaret(+1, listRows_); break;
            case KeyName::PageUp: model.MoveCaret(-listRows_, listRows_); break;
            case KeyName::PageDown: model.MoveCaret(+listRows_, listRows_); break;
            case KeyName::Home: model.CaretToEnd(false, listRows_); break;
            case KeyName::End: model.CaretToEnd(true, listRows_); break;
            case KeyName::Enter: OpenEntry(); return;
            case KeyName::Backspace:
            // Navigate has already rewritten the path line, so this returns instead of going on to
            // ShowPathOfCaret.
            case KeyName::Left: Navigate(ResolvePath(folder_, "..")); return;
            default: return;
        }
        // Moving the caret replaces whatever was typed in the path line.
        ShowPathOfCaret();
    }

    void PathKey(const Key& key) {
        switch (key.name) {
            case KeyName::Enter: TakePath(false); break;
            case KeyName::Char:
            // ReadKey sets ch for Space too, so both keys can be typed alike.
            case KeyName::Space: path_.Type(key.ch); break;
            case KeyName::Backspace: path_.Backspace(); break;
            case KeyName::Delete: path_.Delete(); break;
            case KeyName::Left: path_.Left(); break;
            case KeyName::Right: path_.Right(); break;
            case KeyName::Home: path_.Home(); break;
            case KeyName::End: path_.End(); break;
            default: break;
        }
    }

    BrowseFor what_;
    std::wstring title_;
    std::string folder_;
    std::vector<FolderEntry> entries_;
    EntryList list_;
    EditBuffer path_;
    int focus_ = kList;
    // Rows of the list as last drawn, used as the page size; 1 until the first Draw.
    int listRows_ = 1;
    CursorSpot cursor_;
    bool done_ = false;
    // Tells a choice from a cancel, since both set done_.
    bool chosen_ = false;
    std::string result_;
};

}  // namespace

bool RunPathBrowser(BrowseFor what, std::string_view utf8Title, std::string& path) {
    PathBrowser browser(what, utf8Title, path);
    return browser.Run(path);
}

}  // namespace ui::terminal
