// Printing. Every printer DC has 300 dots to the inch and writes a PDF with real text. The printer
// "PDF" keeps it in $KORVANE_PRINT_DIR; a print queue is handed it. Nothing is written before
// EndDoc, so a DC that only measures, or a document that is aborted, leaves no file.
//
// There is one driver for all printers, and these functions are its entries and escapes.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int printer_dpi = 300;
inline constexpr std::string_view pdf_printer = "PDF";

// Which fields of a DEVMODE count
inline constexpr uint32_t DM_ORIENTATION = 0x0001;
inline constexpr uint32_t DM_PAPERSIZE = 0x0002;
inline constexpr uint32_t DM_PAPERLENGTH = 0x0004;
inline constexpr uint32_t DM_PAPERWIDTH = 0x0008;
inline constexpr uint32_t DM_SCALE = 0x0010;
inline constexpr uint32_t DM_COPIES = 0x0100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x0200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x0400;
inline constexpr uint32_t DM_COLOR = 0x0800;
inline constexpr uint32_t DM_DUPLEX = 0x1000;

inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;
inline constexpr int DMPAPER_LETTER = 1;
inline constexpr int DMPAPER_LEGAL = 5;
inline constexpr int DMPAPER_A4 = 9;
inline constexpr int DMBIN_MANUAL = 4;
inline constexpr int DMBIN_AUTO = 7;
inline constexpr int DMRES_DRAFT = -1;
inline constexpr int DMRES_LOW = -2;
inline constexpr int DMRES_MEDIUM = -3;
inline constexpr int DMRES_HIGH = -4;
inline constexpr int DMCOLOR_MONOCHROME = 1;
inline constexpr int DMCOLOR_COLOR = 2;
inline constexpr int DMDUP_SIMPLEX = 1;
inline constexpr int DMDUP_VERTICAL = 2;
inline constexpr int DMDUP_HORIZONTAL = 3;

struct DEVMODE {
    std::string dmDeviceName;
    uint32_t dmFields = 0;
    int dmOrientation = DMORIENT_PORTRAIT;
    int dmPaperSize = DMPAPER_LETTER;
    int dmPaperLength = 0; // tenths of a millimetre; 0 is the paper's own
    int dmPaperWidth = 0;
    int dmScale = 100; // percent
    int dmCopies = 1;
    int dmDefaultSource = DMBIN_AUTO;
    int dmPrintQuality = DMRES_HIGH;
    int dmColor = DMCOLOR_COLOR;
    int dmDuplex = DMDUP_SIMPLEX;
};

// The three parts of WIN.INI's [windows] device line.
struct PrinterName {
    std::string device;
    std::string driver;
    std::string port;
};

// None when the line lacks a part.
std::optional<PrinterName> default_printer();

// No DC for a device that WIN.INI's [devices] does not list. The driver "DISPLAY" gives a DC that
// measures like the screen.
HDC CreateDC(std::string_view driver, std::string_view device, std::string_view port, const DEVMODE* mode = nullptr);

// The device's settings with the marked fields of `changes` laid over them, and then, with `prompt`,
// as the user leaves them. None for an unknown device, or when the user cancels.
std::optional<DEVMODE> ExtDeviceMode(
    HWND owner, std::string_view device, const DEVMODE* changes = nullptr, bool prompt = false);
// Lets the user change the device's lasting settings.
void DeviceMode(HWND owner, std::string_view device);

enum DeviceCapability { DC_PAPERS, DC_BINS };
std::vector<int> DeviceCapabilities(std::string_view device, DeviceCapability which);

struct Paper {
    int code;
    std::string_view name;
    SIZE size; // tenths of a millimetre, upright
};
const Paper* find_paper(int code);

// The dialog behind `prompt` and DeviceMode, which the layer above supplies. False is Cancel.
using PrinterSetupDialog = bool (*)(HWND owner, DEVMODE& mode);
void set_printer_setup_dialog(PrinterSetupDialog dialog);

// Escapes. Those that answer a number answer a positive one for success, or one of these.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_OUTOFDISK = -4;

// Called after each page; false aborts the document.
using ABORTPROC = bool (*)(HDC dc, int error);

int SetAbortProc(HDC dc, ABORTPROC procedure);
int StartDoc(HDC dc, std::string_view document_name);
// NEWFRAME: ends the page. The next begins by itself, and the DC keeps its attributes.
int NewFrame(HDC dc);
// NEXTBAND: gives the whole page, and then an empty band, which ends the page.
int NextBand(HDC dc, RECT& band);
// Whether the bands ended the last page and nothing has been drawn since, so that the page NEWFRAME
// would end holds nothing.
bool IsPageLeftByBands(HDC dc);
// A failure to deliver the document is also reported to the user.
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// GETPHYSPAGESIZE and GETPRINTINGOFFSET, in device units. None for a DC that is not a printer's.
std::optional<SIZE> GetPhysPageSize(HDC dc);
std::optional<POINT> GetPrintingOffset(HDC dc);

// The path of the latest document that the printer "PDF" wrote.
std::string last_printed_file();

// How a failed delivery reaches the user; by default, standard error.
void set_print_failure_reporter(void (*report)(std::string_view message));

} // namespace kv
