// Changes to an edit's text: limits, undo and the clipboard. The parent hears of a change only when
// it is complete, since it may answer with another.
#include "platform/controls/edit_control.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/system.h"

#include <ranges>

namespace kv {

// No limit applies here.
void EditControl::set_text(std::string_view text)
{
    text_.replace(0, text_.size(), in_styled_case(text));
    anchor_ = 0;
    caret_ = 0;
    modified_ = false;
    undo_.reset();
    goal_x_.reset();
    invalidate();
    scroll_to(0, 0);
    announce_change();
}

void EditControl::replace(EditSelection range, std::string_view offered, Origin origin)
{
    if (origin != Origin::program && has_style(ES_READONLY))
        return;
    std::string text = in_styled_case(offered);
    text.resize(length_that_fits(range, text, origin));
    const bool cut_short = text.size() < offered.size();

    if (!text.empty() || (range.start < range.end && !cut_short)) {
        remember_for_undo(range, static_cast<int>(text.size()), origin);
        apply(range, text, false);
    }
    if (cut_short) {
        if (origin != Origin::program)
            MessageBeep();
        notify_parent(window(), EN_MAXTEXT);
    }
}

std::string EditControl::in_styled_case(std::string_view text) const
{
    if (has_style(ES_LOWERCASE))
        return AnsiLower(text);
    return has_style(ES_UPPERCASE) ? AnsiUpper(text) : std::string(text);
}

std::size_t EditControl::length_that_fits(EditSelection range, std::string_view text, Origin origin)
{
    std::size_t length = text.size();
    if (limit_ > 0)
        length = std::min<std::size_t>(length, std::max(0, limit_ - text_.size() + range.end - range.start));

    const bool scrolls = has_style(multiline_ ? ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL);
    if (origin != Origin::program && !scrolls && !area_.empty() && length > 0) {
        const auto lengths = std::views::iota(1, static_cast<int>(length) + 1);
        const auto too_long =
            std::ranges::partition_point(lengths, [&](int count) { return fits_window(range, text.substr(0, count)); });
        length = too_long - lengths.begin();
    }
    const bool splits_line_break = length > 0 && length < text.size() && text.substr(length - 1, 2) == "\r\n";
    return splits_line_break ? length - 1 : length;
}

// Tries the change out, and takes it back.
bool EditControl::fits_window(EditSelection range, std::string_view text)
{
    const std::string removed = text_.slice(range.start, range.end);
    text_.replace(range.start, range.end, text);
    const bool fits = multiline_ ? text_.line_count() <= visible_lines() : text_.x_of(0, text_.size()) <= area_.width();
    text_.replace(range.start, range.start + static_cast<int>(text.size()), removed);
    return fits;
}

void EditControl::remember_for_undo(EditSelection range, int length, Origin origin)
{
    const bool continues = origin == Origin::typing && undo_ && undo_->open;
    const int end = continues ? undo_->start + undo_->length : 0;
    if (!continues || range.start > end || range.end < end) {
        undo_ = Undo{range.start, length, text_.slice(range.start, range.end), origin == Origin::typing};
        return;
    }
    // The change touches the end of the earlier one; take in whatever more it removes on either side.
    const int start = std::min(range.start, undo_->start);
    undo_->removed = text_.slice(start, undo_->start) + undo_->removed + text_.slice(end, range.end);
    undo_->start = start;
    undo_->length = range.start + length - start;
}

void EditControl::apply(EditSelection range, std::string_view text, bool select_it)
{
    invalidate_lines(text_.line_of(selection().start), text_.line_of(selection().end));
    const EditText::ChangedLines changed = text_.replace(range.start, range.end, text);
    invalidate_lines(changed.first, changed.later_lines_moved ? INT32_MAX : changed.last);
    caret_ = range.start + static_cast<int>(text.size());
    anchor_ = select_it ? range.start : caret_;
    modified_ = true;
    goal_x_.reset();
    scroll_to_caret();
    announce_change();
}

void EditControl::announce_change()
{
    notify_parent(window(), EN_UPDATE);
    notify_parent(window(), EN_CHANGE);
}

bool EditControl::undo()
{
    if (!undo_ || has_style(ES_READONLY))
        return false;
    const EditSelection range{undo_->start, undo_->start + undo_->length};
    const std::string restored = std::move(undo_->removed);
    remember_for_undo(range, static_cast<int>(restored.size()), Origin::user);
    apply(range, restored, true);
    return true;
}

void EditControl::erase(int direction)
{
    const int other = anchor_ == caret_ ? text_.step(caret_, direction) : anchor_;
    replace({std::min(caret_, other), std::max(caret_, other)}, {}, Origin::typing);
}

// A password never leaves the control.
bool EditControl::copy() const
{
    if (anchor_ == caret_ || mask_)
        return false;
    set_clipboard_text(text_.slice(selection().start, selection().end));
    return true;
}

void EditControl::paste()
{
    const std::string text = GetClipboardData(CF_TEXT).value_or("");
    const std::size_t end = multiline_ ? text.find('\0') : text.find_first_of(std::string_view("\r\n\0", 3));
    if (!text.empty())
        replace(selection(), text.substr(0, end), Origin::user);
}

} // namespace kv
