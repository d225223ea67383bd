/*
 * Turns keys into actions by table lookup. The tables are compile-time arrays private to this
 * unit, and callers reach them through the spans below. A key that a table does not list gives
 * Action::None, which lets a caller try another table: kEdit has no Enter, for one, while kDialog
 * has.
 */
#include "terminal/key_bindings.h"

#include <array>
#include <cstddef>

namespace ui::terminal {

namespace {

constexpr KeyBinding kDialog[] = {
    {KeyName::Tab, Action::NextControl},
    {KeyName::BackTab, Action::PreviousControl},
    {KeyName::Escape, Action::Cancel},
    {KeyName::AltSpace, Action::SystemMenu},
    {KeyName::Enter, Action::Enter},
    // Arrows that the focused control has no use for walk its group.
    {KeyName::Left, Action::PreviousInGroup},
    {KeyName::Up, Action::PreviousInGroup},
    {KeyName::Right, Action::NextInGroup},
    {KeyName::Down, Action::NextInGroup},
};

constexpr KeyBinding kButton[] = {
    {KeyName::Space, Action::Press},
};

// The size is written out, so it has to change along with the rows; slots left over would be
// filled with None bindings.
constexpr std::array<KeyBinding, 12> kEdit = {{
    {KeyName::Char, Action::Type},
    {KeyName::Space, Action::Type},
    {KeyName::Backspace, Action::DeleteBefore},
    {KeyName::Delete, Action::DeleteAfter},
    {KeyName::Left, Action::CaretLeft},
    {KeyName::Right, Action::CaretRight},
    {KeyName::Up, Action::CaretUp},
    {KeyName::Down, Action::CaretDown},
    {KeyName::Home, Action::CaretHome},
    {KeyName::End, Action::CaretEnd},
    {KeyName::PageUp, Action::CaretPageUp},
    {KeyName::PageDown, Action::CaretPageDown},
}};

// Enter starts a new line; every other key as in kEdit.
constexpr auto kNewLineEdit = [] {
    // One slot more than kEdit, 13 in all: Enter takes slot 0 and kEdit[i] moves to slot i + 1.
    std::array<KeyBinding, kEdit.size() + 1> table{};
    table[0] = {KeyName::Enter, Action::NewLine};
    for (std::size_t i = 0; i < kEdit.size(); ++i) table[i + 1] = kEdit[i];
    return table;
}();

constexpr KeyBinding kList[] = {
    {KeyName::Up, Action::ItemUp},
    {KeyName::Down, Action::ItemDown},
    {KeyName::PageUp, Action::ItemPageUp},
    {KeyName::PageDown, Action::ItemPageDown},
    {KeyName::Home, Action::ItemFirst},
    {KeyName::End, Action::ItemLast},
};

}  // namespace

const std::span<const KeyBinding> kDialogKeys{kDialog};
const std::span<const KeyBinding> kButtonKeys{kButton};
const std::span<const KeyBinding> kEditKeys{kEdit};
const std::span<const KeyBinding> kNewLineEditKeys{kNewLineEdit};
const std::span<const KeyBinding> kListKeys{kList};

// Takes the first row that matches, so a key listed twice in a table would get the earlier action.
Action ActionFor(std::span<const KeyBinding> table, KeyName key) {
    for (const auto& binding : table) {
        if (binding.key == key) return binding.action;
    }
    return Action::None;
}

}  // namespace ui::terminal
