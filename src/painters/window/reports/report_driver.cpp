// The print run: the job state, the options and Cancel window of a run, the dispatch of each entry
// to its report, and the entry points that the frame calls.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// The one job state, shared by the run, the listings and the Cancel window's procedure. start_run
// replaces it whole, so two runs cannot overlap.
ReportState state;

// Loads one window, user object or menu, prints its report and destroys the instance again. The
// name is the entry less its last four characters, "w_main.srw" giving "w_main", so the entry must
// be longer than four; print_entry checks that. The result is 0 when the object does not load or
// the run is cancelled.
int print_object(SysPainterContext& context, std::string_view entry, std::string_view suffix)
{
    ObContext& objects = *context.ob_context;
    const std::string name(entry.substr(0, entry.size() - 4));
    const LoadedObject loaded = load_object(objects, state.library, name, class_of_suffix(suffix));
    if (loaded.instance.is_none()) {
        error_box();
        return 0;
    }
    if (suffix == ".srw") {
        status(fmt::format("Window: {}", name));
        report_window(context, loaded);
    } else if (suffix == ".sru") {
        status(fmt::format("User Object: {}", name));
        report_user_object(context, loaded);
    } else {
        status(fmt::format("Menu: {}", name));
        report_menu(context, loaded);
    }
    // load_object hands over a live instance, which is released here after a cancelled report too.
    OB_DESTROY_OBINST(objects, loaded.instance);
    return state.cancelled ? 0 : 1;
}

// Picks the report by the text from the first point on. A suffix that matches no case prints
// nothing and still returns 1, while an entry without a point returns 0.
int print_entry(SysPainterContext& context, std::string_view entry)
{
    std::string cut(entry);
    if (cut.size() > 4 && cut[cut.size() - 4] == '.')
        cut.resize(cut.size() - 4);
    state.entry = cut;
    const std::size_t point = entry.find('.');
    if (point == std::string_view::npos)
        return 0;
    const std::string_view suffix = entry.substr(point);
    if (suffix == ".srd") {
        // The Gridform painter prints its design and listing on pages of its own.
        status(fmt::format("Gridform:  {}", cut));
        // A new page is started when something already stands on the current one, so no blank page
        // comes out.
        if (PRP_PRINTY(state.job) > 0)
            PRP_NEWPAGE(state.job);
        // The request is a local passed by address, so the pointer is good just until
        // SYS_OPEN_PAINTER returns.
        const DavPrintEntryRequest request{
            state.library, std::string(entry), state.cancel_window, PRP_GETDC(state.job)};
        SYS_OPEN_PAINTER(context, "DAV_PRINTLIBRARYENTRY", state.owner, 0, 0, &request);
        return state.cancelled ? 0 : 1;
    }
    if (suffix == ".srw" || suffix == ".sru" || suffix == ".srm") {
        // Stops an entry that is a bare suffix such as ".srw", for which print_object would ask
        // for an object with an empty name.
        if (entry.size() <= 4 || entry[entry.size() - 4] != '.')
            return 0;
        return print_object(context, entry, suffix);
    }
    static constexpr std::array<std::tuple<std::string_view, std::string_view, Kind>, 4> sources{{
        {".sra", "Application: ", Kind::application},
        {".srf", "Function:  ", Kind::function},
        {".srq", "Query:  ", Kind::query},
        {".srs", "Structure:  ", Kind::structure},
    }};
    for (const auto& [known, title, kind] : sources)
        if (suffix == known) {
            status(fmt::format("{}{}", title, cut));
            state.page = 1;
            state.font = 0;
            if (kind == Kind::application)
                report_application(context, entry);
            else if (kind == Kind::function)
                report_function(context, entry);
            else
                print_source(kind, title, entry);
        }
    return state.cancelled ? 0 : 1;
}

// The print run

void read_options(SysPainterContext& context)
{
    static constexpr std::array<std::string_view, 8> first{"WindowPicture", "WindowAttributes", "WindowScripts",
        "WindowObjects", "WindowObjectsAttributes", "WindowObjectsScripts", "MenuAttributes", "MenuScripts"};
    static constexpr std::array<std::string_view, 2> second{"ApplicationScripts", "ApplicationExplosion"};
    // The default of -1 counts as on, so a setting missing from the profile keeps its part in the
    // report and a stored 0 takes it out.
    for (std::size_t i = 0; i < first.size(); ++i)
        state.first[i] = SYS_PROFILE_GET_INT(&context, "library", first[i], -1) != 0;
    for (std::size_t i = 0; i < second.size(); ++i)
        state.second[i] = SYS_PROFILE_GET_INT(&context, "library", second[i], -1) != 0;
}

// Opens the job and the Cancel window. A failed start returns before the window class is
// registered, so end_run must follow a successful start and no other.
bool start_run(SysPainterContext& context, HWND owner)
{
    const DateAndTimeText now = SHR_DATETIME_NOW_TEXT();
    // The reset comes before anything is stored, since it would wipe the date, owner and options.
    state = ReportState{};
    state.date = now.date;
    state.time = now.time;
    state.owner = owner;
    read_options(context);
    state.job = PRP_STARTPRINT(owner, "Korvane Report");
    if (!state.job) {
        MessageBox(owner, start_failed, print_error, MB_OK | MB_ICONSTOP);
        return false;
    }
    PRP_SETDEFAULTTAB(state.job, tab_width);
    state.page_width = PRP_GETVALUE(state.job, PrpValue::page_width);
    state.page_height = PRP_GETVALUE(state.job, PrpValue::page_height);
    state.line_spacing = PRP_GETVALUE(state.job, PrpValue::line_space);
    // Win32 takes a system colour index plus one as a background brush, hence the sum. The class
    // must exist before CreateWindow names it.
    RegisterClass(WNDCLASS{.lpfnWndProc = PW_PRTQUITPROC,
        .hInstance = context.module,
        .hbrBackground = HBRUSH(std::uintptr_t{6 + 1}),
        .lpszClassName = std::string(quit_class)});
    state.cancel_window = CreateWindow(quit_class, "Printing", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 100,
        120, 440, 100, owner, {}, context.module);
    // If the window could not be created the run goes on without a Cancel button. The button is
    // centred over the window's width: (440 - 100) / 2 = 170.
    if (state.cancel_window) {
        CreateWindow("BUTTON", "Cancel Print", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 170, 34, 100, 32,
            state.cancel_window, HMENU(std::uintptr_t{cancel_button}), context.module);
        // Paints the window now, before the printing keeps the thread busy.
        UpdateWindow(state.cancel_window);
    }
    return true;
}

int end_run(SysPainterContext& context)
{
    const bool cancelled = state.cancelled;
    if (cancelled)
        PRP_CANCELPRINT(state.job);
    else
        PRP_ENDPRINT(state.job);
    // The window procedure clears the handle when the user cancels, so the window is not destroyed
    // twice.
    if (state.cancel_window && IsWindow(state.cancel_window))
        DestroyWindow(state.cancel_window);
    state.cancel_window = {};
    // Windows does not unregister a class that still has a window, so this follows DestroyWindow.
    UnregisterClass(quit_class, context.module);
    state.job = {};
    return cancelled ? 0 : 1;
}

// Here mode is the number of copies, and 0 or less gives one copy. The request must point to a
// vector of PwReportEntry, as the cast checks nothing. A window handle back means success, a null
// one failure.
HWND print_entry_point(HWND caller, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    const auto& entries = *static_cast<const std::vector<PwReportEntry>*>(request);
    return PW_PRINT(context, caller ? caller : context.frame, entries, std::max(mode, 1))
        ? (caller ? caller : context.frame)
        : HWND{};
}

// The request is the library's name as a std::string, and the mode is ignored.
HWND print_library_entry_point(HWND caller, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    const HWND owner = caller ? caller : context.frame;
    return PW_PRINTLIBRARY(context, owner, *static_cast<const std::string*>(request)) ? owner : HWND{};
}

} // namespace kv::reports_detail

namespace kv {

using namespace reports_detail;

// Prints the entries in order, once per copy, as one job. The result is 0 when the job does not
// start or is cancelled.
int PW_PRINT(SysPainterContext& context, HWND owner, const std::vector<PwReportEntry>& entries, int copies)
{
    if (!start_run(context, owner))
        return 0;
    for (int copy = 0; copy < copies && !state.cancelled; ++copy)
        for (const PwReportEntry& entry : entries) {
            if (state.cancelled)
                break;
            if (PRP_PRINTY(state.job) != 0)
                PRP_NEWPAGE(state.job);
            state.page = 1;
            state.library = entry.library;
            state.columns = false;
            if (!print_entry(context, entry.entry))
                break;
        }
    return end_run(context);
}

int PW_PRINTLIBRARY(SysPainterContext& context, HWND owner, const std::string& library)
{
    if (!start_run(context, owner))
        return 0;
    status(fmt::format("Directory:  {}", library));
    print_directory(context, library);
    return end_run(context);
}

// Kinds 1 to 3 add a suffix, so "m_main" with kind 2 becomes "m_main.srm". With another kind the
// object must bring its own suffix.
int PW_DOPRINTREPORT(
    SysPainterContext& context, const std::string& object, const std::string& library, int kind, int copies)
{
    static constexpr std::array<std::string_view, 4> suffixes{"", ".srw", ".srm", ".sru"};
    const std::string_view suffix = kind >= 1 && kind <= 3 ? suffixes[kind] : "";
    return PW_PRINT(context, context.frame, {{library, object + std::string(suffix)}}, copies);
}

// Cancelling just sets a flag here; the loops of the reports test it and end_run then drops the
// job.
LRESULT PW_PRTQUITPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        state.cancelled = false;
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == cancel_button) {
            state.cancel_window = {};
            state.cancelled = true;
            // The owner is enabled before the popup goes, so that Windows can make it the active
            // window again.
            EnableWindow(state.owner, true);
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of this wParam itself, so they are masked off: 0xF063
        // becomes 0xF060, which is SC_CLOSE. DefWindowProc below then closes the window.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            state.cancel_window = {};
            state.cancelled = true;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Null outside a run, after a cancel, and when the window could not be created.
HWND pw_report_cancel_window()
{
    return state.cancel_window;
}

void pw_register_reports()
{
    sys_register_painter_entry({"PW_PRINT", print_entry_point});
    sys_register_painter_entry({"PW_PRINTLIBRARY", print_library_entry_point});
}

} // namespace kv
