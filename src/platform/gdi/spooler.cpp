// Writing PDF files, and listing and feeding the CUPS queues. The queues are asked for only when
// WIN.INI's [devices] is read, so printing to "PDF" never waits for a print server, nor loads it.
#include "platform/gdi/spooler.h"

#include "platform/gdi/page_layout.h"
#include "platform/gdi/print_system.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/core.h>
#include <span>

namespace kv {
namespace {

// Delivers a finished PDF by one of two paths and gives back an error text, or nothing on success.
// deliver_document compares the device name with the PDF printer's: a match goes to save_file,
// which picks an unused file name, and any other name goes to send_to_queue, which makes a CUPS
// job and streams the bytes into it. latest_file is shared state: save_file sets it only after a
// complete write, and last_printed_file reads it, so it is empty until then and queue jobs leave
// it alone.
std::string latest_file;

std::vector<ProfileEntry> list_queues()
{
    std::vector<ProfileEntry> entries;
    const PrintSystem* cups = print_system();
    if (!cups)
        return entries;
    cups_dest_t* queues = nullptr;
    const int count = cups->get_dests(CUPS_HTTP_DEFAULT, &queues);
    for (const cups_dest_t& queue : std::span(queues, count)) {
        // Entries with an instance are saved option sets of a queue that is listed anyway. A queue
        // with the PDF printer's name is left out because deliver_document would send its
        // documents to a file.
        if (!queue.instance && !equals_ignoring_case(queue.name, pdf_printer))
            entries.push_back({from_utf8(queue.name), "kvpdf,CUPS:"});
    }
    cups->free_dests(count, queues);
    return entries;
}

// The comma operator makes the registration an initializer, so it runs during static
// initialization without being called from anywhere.
[[maybe_unused]] const bool queues_supplied = (supply_win_ini_section("devices", list_queues), true);

// A document's name is the script's to choose, and must not be able to name another folder.
std::string file_stem(std::string_view document_name)
{
    constexpr std::size_t longest = 80;
    constexpr std::string_view harmless = " -_.,()+";
    std::string stem(trim(document_name.substr(0, longest), " ."));
    // Path separators and colons become underscores: "C:\a/b" gives "C__a_b".
    std::ranges::replace_if(
        stem, [&](char c) { return !IsCharAlphaNumeric(c) && harmless.find(c) == harmless.npos; }, '_');
    return stem.empty() ? "document" : stem;
}

std::optional<std::string> save_file(std::string_view name, std::string_view pdf)
{
    constexpr mode_t permissions = 0666;
    const char* setting = std::getenv("KORVANE_PRINT_DIR");
    const std::string folder = setting ? path_from_native(setting) : std::string();
    if (!folder.empty())
        make_folders(folder);

    // Tries Report.pdf, then Report-2.pdf, and so on. O_EXCL checks and creates in one step, so an
    // existing file is not overwritten even if another program takes the name meanwhile. An error
    // other than EEXIST ends the loop.
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? "" : fmt::format("-{}", number);
        const std::string path = full_path(join_path(folder, file_stem(name) + suffix + ".pdf"));
        File file(open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions));
        if (!file && errno == EEXIST)
            continue;
        const bool created = static_cast<bool>(file);
        // Closing is part of the test, since some write errors show up only then.
        if (created && file.write(pdf) && file.close()) {
            latest_file = path;
            return std::nullopt;
        }
        // Read before delete_file, which may change errno.
        const std::string reason = from_utf8(std::strerror(errno));
        if (created)
            delete_file(path);
        return fmt::format("Cannot write {}: {}.", path, reason);
    }
}

// Owns the CUPS option array built from a DEVMODE. Copying is deleted because two destructors
// would free the same array.
class JobOptions {
public:
    JobOptions(const PrintSystem& cups, const DEVMODE& mode)
        : cups_(cups)
    {
        constexpr double millimetres_per_point = 25.4 / 72;
        const PageLayout page(mode);
        // The shorter side comes first whatever the orientation: landscape A4, 842 by 595 points,
        // gives Custom.210x297mm.
        const auto [width, length] = std::minmax(page.width_in_points, page.height_in_points);
        add(CUPS_MEDIA,
            fmt::format("Custom.{:.0f}x{:.0f}mm", width * millimetres_per_point, length * millimetres_per_point));
        add(CUPS_COPIES, std::to_string(std::max(1, mode.dmCopies)));
        if (mode.dmDuplex == DMDUP_VERTICAL || mode.dmDuplex == DMDUP_HORIZONTAL)
            add(CUPS_SIDES,
                mode.dmDuplex == DMDUP_VERTICAL ? CUPS_SIDES_TWO_SIDED_PORTRAIT : CUPS_SIDES_TWO_SIDED_LANDSCAPE);
        if (mode.dmColor == DMCOLOR_MONOCHROME)
            add(CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_MONOCHROME);
        if (mode.dmPrintQuality == DMRES_DRAFT || mode.dmPrintQuality == DMRES_LOW)
            add(CUPS_PRINT_QUALITY, CUPS_PRINT_QUALITY_DRAFT);
        if (mode.dmDefaultSource == DMBIN_MANUAL)
            add(CUPS_MEDIA_SOURCE, CUPS_MEDIA_SOURCE_MANUAL);
    }
    ~JobOptions() { cups_.free_options(count_, options_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    // 0 on failure.
    int create_job(const std::string& queue, const std::string& title) const
    {
        return cups_.create_job(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), count_, options_);
    }

private:
    void add(const char* name, const std::string& value)
    {
        // CUPS may move the array as it grows, so both the pointer and the returned count must be
        // kept.
        count_ = cups_.add_option(name, value.c_str(), count_, &options_);
    }

    const PrintSystem& cups_;
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

std::optional<std::string> send_to_queue(const DEVMODE& mode, std::string_view name, std::string_view pdf)
{
    constexpr int last_document = 1;
    const PrintSystem* cups = print_system();
    if (!cups)
        return fmt::format("Cannot print to {}: the print system is not installed.", mode.dmDeviceName);
    const std::string queue = to_utf8(mode.dmDeviceName);
    const std::string title = to_utf8(name);
    // The temporary frees its options at the end of this statement, when the job already exists.
    const int job = JobOptions(*cups, mode).create_job(queue, title);
    // Each step runs only if the one before succeeded. Successful IPP statuses are the lowest
    // numbers, up to OK_CONFLICTING, so a job whose options were ignored or substituted still
    // counts as printed.
    if (job != 0
        && cups->start_document(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, last_document)
            == HTTP_STATUS_CONTINUE
        && cups->write_request_data(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE
        && cups->finish_document(CUPS_HTTP_DEFAULT, queue.c_str()) <= IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;

    const char* reason = cups->last_error_string();
    // Built before the job is cancelled, because that call may replace the last error. Without the
    // cancelling, a job lacking its document would stay in the queue.
    const std::string message =
        fmt::format("Cannot print to {}: {}", mode.dmDeviceName, from_utf8(reason ? reason : ""));
    if (job != 0)
        cups->cancel_job(queue.c_str(), job);
    return message;
}

} // namespace

std::optional<std::string> deliver_document(const DEVMODE& mode, std::string_view name, std::string_view pdf)
{
    return equals_ignoring_case(mode.dmDeviceName, pdf_printer) ? save_file(name, pdf) : send_to_queue(mode, name, pdf);
}

std::string last_printed_file()
{
    return latest_file;
}

} // namespace kv
