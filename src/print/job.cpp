// Opening and closing print jobs, their fonts, and the questions that they answer.
#include "print/job.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Opens a job on the default printer, files its record in one handle table, and answers questions
// by looking the handle up there. Starting a job creates the DC, sets its map mode, selects font
// 0, measures the page and disables the owner; ending or cancelling takes the handle out, finishes
// the document and enables the owner again. Font changes go through select_font, which keeps the
// cached metrics in step with the DC, and line height and text height are read from those metrics.
constexpr std::string_view default_document_name = "Korvane";
constexpr int units_per_character_width = 32;
constexpr int units_per_character_height = 64;

// Never destroyed: at exit the drawing layer may have gone before a job that was left open.
HandleTable<PrpJobHandle, PrpJob>& open_jobs()
{
    static auto* const jobs = new HandleTable<PrpJobHandle, PrpJob>;
    return *jobs;
}

// Thousandths of an inch, rounded down: 210 mm gives 2100000 / 254 = 8267.
int from_millimetres(int millimetres)
{
    return millimetres * 10000 / 254;
}

// The handle goes first, so that a message dispatched meanwhile cannot end the job a second time.
int close_job(PrpJobHandle handle, void (*end_document)(HDC))
{
    const auto job = open_jobs().remove(handle);
    if (!job)
        return prp_failed;
    // The local share keeps the record alive here although the table has let it go. Others who
    // still hold it find no DC after the next line.
    end_document(job->dc);
    job->dc = {};
    EnableWindow(job->owner_window, true);
    return 0;
}

// Describes the font now selected in the job's DC, as a base for a new one. It leaves lfHeight for
// the caller to fill in.
LOGFONT selected_font(const PrpJob& job)
{
    const TEXTMETRIC& metrics = job.metrics;
    const uint8_t pitch = metrics.tmPitchAndFamily & tmpf_variable_pitch ? VARIABLE_PITCH : FIXED_PITCH;
    LOGFONT font;
    font.lfWeight = metrics.tmWeight;
    font.lfItalic = metrics.tmItalic;
    font.lfUnderline = metrics.tmUnderlined;
    font.lfCharSet = metrics.tmCharSet;
    font.lfPitchAndFamily = (metrics.tmPitchAndFamily & family_mask) | pitch;
    font.lfFaceName = GetTextFace(job.dc);
    return font;
}

// Points are rounded to whole screen pixels first, so that text has the size it has in a window.
int logical_font_height(int height)
{
    if (height >= 0)
        return height;
    // At 96 dots and 72 points to the inch, -10 becomes 13 pixels and then -(13000 / 96) = -135,
    // where direct conversion would give about -139.
    return -(thousandths_per_inch * MulDiv(-height, screen_dpi, points_per_inch)) / screen_dpi;
}

} // namespace

HFONT PrpJob::font(int number) const
{
    if (number == 0)
        return GetStockObject(DEVICE_DEFAULT_FONT);
    // Numbers count from 1 but slots from 0. A slot that was not defined yet gives a null font, as
    // an out-of-range number does.
    return number >= 1 && number <= font_count ? fonts[number - 1].get() : HFONT{};
}

// A number without a font leaves the DC's selection as it was. The metrics are read again
// regardless, so calling this also refreshes them after the map mode was set.
void PrpJob::select_font(int number)
{
    if (const HFONT wanted = font(number))
        SelectObject(dc, wanted);
    metrics = GetTextMetrics(dc);
}

std::shared_ptr<PrpJob> find_print_job(PrpJobHandle handle)
{
    return open_jobs().share(handle);
}

PrpJobHandle PRP_STARTPRINT(HWND owner_window, std::string_view document_name)
{
    const auto printer = default_printer();
    if (!printer)
        return {};
    const auto job = std::make_shared<PrpJob>();
    job->dc = OwnedDC{CreateDC(printer->driver, printer->device, printer->port)};
    // Without a DC or a free handle the job is dropped on return, before a document is started or
    // the owner disabled.
    const PrpJobHandle handle = job->dc ? open_jobs().add(job) : PrpJobHandle{};
    if (!handle)
        return {};

    job->owner_window = owner_window;
    SetAbortProc(job->dc, PRP_ABORTPROC);
    StartDoc(job->dc, document_name.empty() ? default_document_name : document_name);
    // The map mode comes before the font, because text metrics are in logical units and the job
    // counts in thousandths of an inch.
    SetMapMode(job->dc, PrpJob::map_mode);
    job->select_font(0);
    job->page_width = from_millimetres(GetDeviceCaps(job->dc, HORZSIZE));
    job->page_height = from_millimetres(GetDeviceCaps(job->dc, VERTSIZE));
    EnableWindow(owner_window, false);
    return handle;
}

int PRP_ENDPRINT(PrpJobHandle job)
{
    // NewFrame ejects the page being drawn, and is skipped when the bands have already ended it,
    // so that no blank sheet follows.
    return close_job(job, [](HDC dc) {
        if (!IsPageLeftByBands(dc))
            NewFrame(dc);
        EndDoc(dc);
    });
}

void prp_end_jobs_of(HWND owner_window)
{
    for (const PrpJobHandle handle : open_jobs().handles()) {
        // Each handle is looked up afresh, since ending one job can dispatch messages that close
        // another in the list.
        const auto job = find_print_job(handle);
        if (job && job->owner_window == owner_window)
            PRP_ENDPRINT(handle);
    }
}

int PRP_CANCELPRINT(PrpJobHandle job)
{
    return close_job(job, [](HDC dc) { AbortDoc(dc); });
}

// Empties the message queue while printing goes on, so windows keep responding. Its answer true
// tells the printing layer to continue.
bool PRP_ABORTPROC(HDC, int)
{
    MSG message;
    while (PeekMessage(message, {}, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessage has removed the quit message, so it is posted again for the main loop.
            // Without the break, this loop would fetch it again endlessly.
            PostQuitMessage(message.wParam);
            break;
        }
        TranslateMessage(message);
        DispatchMessage(message);
    }
    return true;
}

// The job still owns this DC, which ceases to be valid when the job closes.
HDC PRP_GETDC(PrpJobHandle handle)
{
    const auto job = find_print_job(handle);
    return job ? job->dc.get() : HDC{};
}

int PRP_GETVALUE(PrpJobHandle handle, PrpValue kind)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    switch (kind) {
    case PrpValue::page_width:
        return job->page_width;
    case PrpValue::page_height:
        return job->page_height;
    case PrpValue::line_space:
        return job->line_space;
    case PrpValue::current_font:
        return job->current_font;
    }
    // Reached by a number cast to PrpValue that names none of the values.
    return prp_failed;
}

int PRP_CONVERTKVU(PrpJobHandle handle, int value, PrpAxis kind)
{
    if (!find_print_job(handle) || (kind != PrpAxis::horizontal && kind != PrpAxis::vertical))
        return prp_failed;
    // The units follow the character cell of the screen DC's font, not that of the job's font.
    // With an average width of 8 at 96 dots per inch, 64 horizontal units are 16 pixels, and 16000
    // / 96 = 166.
    const TEXTMETRIC cell = GetTextMetrics(ClientDC{{}});
    const int pixels = kind == PrpAxis::horizontal ? value * cell.tmAveCharWidth / units_per_character_width
                                                   : value * cell.tmHeight / units_per_character_height;
    return static_cast<int16_t>(pixels * thousandths_per_inch / screen_dpi);
}

int PRP_DEFINEFONT(PrpJobHandle handle, int number, std::string_view face, int height, int weight, int pitch,
    int family, bool italic, bool underline)
{
    const auto job = find_print_job(handle);
    if (!job || number < 1 || number > PrpJob::font_count)
        return prp_failed;

    // Selects the font being redefined so that its traits can be read back. If the number has none
    // yet, the current font stays selected and serves as the base.
    job->select_font(number);
    LOGFONT font = selected_font(*job);
    font.lfHeight = logical_font_height(height);
    if (weight > 0)
        font.lfWeight = weight;
    // The pitch counts only together with a family; with FF_DONTCARE both stay as the base font
    // has them.
    if (family != FF_DONTCARE)
        font.lfPitchAndFamily = static_cast<uint8_t>(family | pitch);
    // Italic and underline can be added but not taken away: false keeps what the base font has.
    font.lfItalic |= italic;
    font.lfUnderline |= underline;
    if (!face.empty())
        font.lfFaceName = face;

    job->fonts[number - 1] = Owned{CreateFontIndirect(font)};
    // Goes back to the current font and its metrics, which also puts the new font to use if it has
    // the current number.
    job->select_font(job->current_font);
    return number;
}

int PRP_SETFONT(PrpJobHandle handle, int number)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    // An undefined number is stored as 0, so current_font names a font that existed when it was
    // set.
    job->current_font = job->font(number) ? number : 0;
    job->select_font(job->current_font);
    return job->metrics.tmHeight;
}

int PRP_SETLINESPACE(PrpJobHandle handle, int tenths)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    // Stored before the test because line_height reads it. That divides first: a height of 166 at
    // 12 tenths gives 16 * 12 = 192.
    job->line_space = tenths;
    if (job->line_height() <= job->page_height / 2)
        return 0;
    job->line_space = PrpJob::default_line_space;
    return prp_failed;
}

int PRP_GETSTRINGWIDTH(PrpJobHandle handle, std::string_view text)
{
    const auto job = find_print_job(handle);
    // Narrowed to 16 bits, as the cursor is, so a width above 32767 wraps.
    return job ? static_cast<int16_t>(GetTextExtent(job->dc, text).cx) : prp_failed;
}

int PRP_GETSTRINGHEIGHT(PrpJobHandle handle)
{
    const auto job = find_print_job(handle);
    return job ? job->metrics.tmHeight : prp_failed;
}

} // namespace kv
