// Printer DCs and the escapes that run a document from its start to its delivery.
#include "platform/gdi/printer.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_device.h"
#include "platform/gdi/spooler.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Ties a printer DC to a PDF document held in memory and runs it through StartDoc, NewFrame or
// NextBand, and EndDoc or AbortDoc. Each entry looks its Printer up from the DC handle; those that
// need an open document use find_printing, so a call out of order gives SP_ERROR. Drawing goes to
// the PdfDevice base, and only EndDoc passes the finished bytes on to deliver_document.
constexpr int succeeded = 1;

struct Printer final : PdfDevice {
    explicit Printer(const DEVMODE& settings)
        : PdfDevice(settings)
        , mode(settings)
    {
    }

    DEVMODE mode;
    std::string document_name;
    ABORTPROC abort_procedure = nullptr;
    bool band_open = false;
    bool bands_ended_page = false;
};

void write_to_standard_error(std::string_view message)
{
    fmt::print(stderr, "{}\n", to_utf8(message));
}

// EndDoc calls this without a null test, so a replacement must be a real function.
void (*report_failure)(std::string_view) = write_to_standard_error;

Printer* find_printer(HDC dc)
{
    const DeviceContext* context = find_dc(dc);
    return context ? context->device_as<Printer>() : nullptr;
}

Printer* find_printing(HDC dc)
{
    Printer* printer = find_printer(dc);
    return printer && printer->has_document() ? printer : nullptr;
}

} // namespace

HDC CreateDC(std::string_view driver, std::string_view device, std::string_view, const DEVMODE* mode)
{
    if (equals_ignoring_case(driver, "DISPLAY"))
        return create_window_dc(nullptr);
    // No prompt is asked for, so no settings here means an unknown device, and the caller gets a
    // null DC.
    const std::optional<DEVMODE> settings = ExtDeviceMode({}, device, mode);
    return settings ? create_dc(std::make_unique<Printer>(*settings)) : HDC{};
}

int SetAbortProc(HDC dc, ABORTPROC procedure)
{
    Printer* printer = find_printer(dc);
    if (!printer)
        return SP_ERROR;
    printer->abort_procedure = procedure;
    return succeeded;
}

int StartDoc(HDC dc, std::string_view document_name)
{
    Printer* printer = find_printer(dc);
    if (!printer || printer->has_document())
        return SP_ERROR;
    printer->document_name = document_name;
    printer->band_open = false;
    printer->begin_document(document_name);
    return succeeded;
}

int NewFrame(HDC dc)
{
    Printer* printer = find_printing(dc);
    if (!printer || !printer->end_page())
        return SP_ERROR;
    printer->band_open = false;
    printer->bands_ended_page = false;
    // The procedure pumps messages, and the DC may be gone when it returns.
    if (printer->abort_procedure && !printer->abort_procedure(dc, 0)) {
        // AbortDoc looks the DC up again, because `printer` may dangle after the procedure has
        // run. Nothing below the call may use that pointer.
        AbortDoc(dc);
        return SP_APPABORT;
    }
    return succeeded;
}

int NextBand(HDC dc, RECT& band)
{
    band = {};
    Printer* printer = find_printing(dc);
    if (!printer)
        return SP_ERROR;
    // The first call opens the band and gives the whole printable area. The second finds it open,
    // ends the page through NewFrame, which closes the band, and leaves `band` empty.
    if (std::exchange(printer->band_open, true)) {
        const int ended = NewFrame(dc);
        // Ending the page pumps messages, which may have ended the document.
        if (Printer* still_printing = find_printing(dc); still_printing && ended == succeeded)
            still_printing->bands_ended_page = true;
        return ended;
    }
    band = RECT::at({}, printer->layout().printable);
    return succeeded;
}

bool IsPageLeftByBands(HDC dc)
{
    const Printer* printer = find_printing(dc);
    return printer && printer->bands_ended_page && !printer->page_has_marks();
}

int EndDoc(HDC dc)
{
    Printer* printer = find_printing(dc);
    if (!printer)
        return SP_ERROR;
    const std::optional<std::string> pdf = printer->end_document();
    // A document without pages counts as a success, and nothing is delivered.
    if (pdf && pdf->empty())
        return succeeded;
    const auto failure =
        pdf ? deliver_document(printer->mode, printer->document_name, *pdf) : "The document could not be made.";
    if (!failure)
        return succeeded;
    report_failure(*failure);
    return SP_ERROR;
}

int AbortDoc(HDC dc)
{
    Printer* printer = find_printer(dc);
    if (!printer)
        return SP_ERROR;
    // Dropping is harmless when no document is open, so this needs only a printer DC and still
    // answers success.
    printer->drop_document();
    return succeeded;
}

std::optional<SIZE> GetPhysPageSize(HDC dc)
{
    const Printer* printer = find_printer(dc);
    return printer ? std::optional(printer->layout().paper) : std::nullopt;
}

std::optional<POINT> GetPrintingOffset(HDC dc)
{
    const Printer* printer = find_printer(dc);
    return printer ? std::optional(printer->layout().margin) : std::nullopt;
}

void set_print_failure_reporter(void (*report)(std::string_view message))
{
    report_failure = report;
}

} // namespace kv
