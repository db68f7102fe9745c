// The library directory report.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// The directory report

constexpr std::array<std::tuple<std::string_view, std::string_view, ObTypeWord>, 7> directory_kinds{{
    {"Application", ".sra", class_application},
    {"Gridform", ".srd", class_gridform},
    {"Function", ".srf", class_function},
    {"Menu", ".srm", class_menu},
    {"Structure", ".srs", class_structure},
    {"UserObject", ".sru", class_user_object},
    {"Window", ".srw", class_window},
}};

// Returns 0 if the library cannot be opened and 1 otherwise, even if the report was cancelled part
// of the way.
int print_directory(SysPainterContext& context, const std::string& file)
{
    // The header is drawn from this shared state, so it is set before page_header and before the
    // first page check.
    state.library = file;
    state.page = 1;
    state.font = 0;
    state.title = "Directory Report.";
    state.directory = true;
    state.kind = Kind::application; // any kind with a header: page breaks repeat it
    // Starts the directory on a fresh page, unless the current one is still at its top and would
    // be left empty.
    if (PRP_PRINTY(state.job) > 0)
        PRP_NEWPAGE(state.job);
    LibraryHandle library = LMI_OPEN_LIBRARY(file, LibraryMode::read);
    if (!library)
        return 0;
    page_header();
    // The name column is as wide as forty letters W in the current font; date, time and size
    // follow at steps of 1000 from there.
    const int date_column = PRP_GETSTRINGWIDTH(state.job, std::string(40, 'W'));
    DisplayFormat date_format, time_format;
    SHR_FMT_COMPILE_DATETIME(date_format, "[GENERAL]");
    SHR_FMT_COMPILE_DATETIME(time_format, "hh:mm:ss");
    for (const auto& [kind_name, suffix, type] : directory_kinds) {
        if (state.cancelled)
            break;
        std::vector<std::string> names = OB_GET_OBJNAMES_OF_CLASS_IN_LIB(*context.ob_context, type, file);
        // A kind without objects gets no heading.
        if (names.empty())
            continue;
        std::ranges::sort(names);
        check_page(6);
        flow(fmt::format(
            "\r\n\n*{}*\r\n{} entries.\r\n*{}*\r\n", std::string(34, '-'), kind_name, std::string(34, '-')));
        flow_text(0, "Name", date_column);
        flow_text(date_column, "Date", date_column + 1000);
        flow_text(date_column + 1000, "Time", date_column + 2000);
        flow_text(date_column + 2000, "Size", -1);
        for (const std::string& name : names) {
            if (state.cancelled)
                break;
            check_page(2);
            flow(name);
            // The object manager gives bare names, while the library is searched by name and
            // suffix: a window w_main is the entry "w_main.srw".
            const std::string entry = name + std::string(suffix);
            LmiEntryInfo found;
            std::string comment;
            // Both calls must succeed. If either fails, the line shows the name alone, without
            // date, time or size.
            if (LMI_GET_ENTRY_INFO(*library, entry, found) == LmiResult::ok
                && LMI_GET_ENTRY_COMMENTS(*library, entry, comment) == LmiResult::ok) {
                const LmiEntryInfo* info = &found;
                const ShrDateTime stamp = date_time_from_stamp(info->time_stamp);
                ShrDateTime day = stamp;
                // The copy without a time makes the date column show the day only; stamp keeps its
                // hour for the time column.
                day.hour = ShrDateTime::no_time;
                const std::string date = SHR_FMT_DATETIME(date_format, day).text;
                const std::string clock = SHR_FMT_DATETIME(time_format, stamp).text;
                PRP_TAB(state.job, date_column);
                flow(date);
                PRP_TAB(state.job, date_column + 1000);
                flow(clock);
                PRP_TAB(state.job, date_column + 2000);
                flow(fmt::format("({})", info->size));
                // Trailing blanks go first, so a comment of blanks only counts as empty and prints
                // no line.
                while (!comment.empty() && comment.back() == ' ')
                    comment.pop_back();
                if (!comment.empty()) {
                    flow("\r\n    Comments: ");
                    // Long comments are cut into pieces of 60 characters without regard to words:
                    // 130 characters give 60, 60 and 10. Further pieces are indented to stand
                    // below the first.
                    for (std::size_t at = 0; at < comment.size(); at += 60) {
                        if (at)
                            flow("\r\n              ");
                        flow(std::string_view(comment).substr(at, 60));
                    }
                }
            }
            flow("\r\n");
        }
    }
    // Cancelling only breaks out of the loops, so the library is closed on that path too.
    LMI_CLOSE_LIBRARY(library);
    return 1;
}

} // namespace kv::reports_detail
