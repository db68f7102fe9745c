// Select Tables: the database's table directory as a sorted list, several tables chosen at once, with the
// system tables listed only while "Show system tables" is checked. The directory is read once, when the
// dialog opens, and holds the system tables with the others, so the box refills the list without asking
// the database again. Each line keeps the directory index of its table: a line leads back to its table
// whatever text the painter lists it under.
//
// The painters that bring tables in (the database painter onto its workspace, the SQL painter into its
// statement) differ in the control ids, the default button, which tables they offer and under what
// name, what Open does with the chosen tables, whether New is offered, and how a failed read is met.
#pragma once

#include "dbi/records.h"
#include "painters/shared/dialogs/painter_dialog.h"

#include <string>
#include <vector>

namespace kv {

struct DbiSession;
struct SysPainterContext;

class SelectTablesDialog : public PainterDialog {
public:
    enum class DefaultButton : std::uint8_t { open, cancel };

    struct Layout {
        int list = 0;
        int system_tables = 0;
        int new_table = 0;
        int help = 0;
        int help_keyword = 0; // a string of this library's table
        DefaultButton default_button = DefaultButton::open;
        // The check box is hidden while the directory holds no system table to show.
        bool system_box_needs_system_tables = false;
    };

    // 1 when the dialog ended by Open (or after a table was opened and kept), 0 by Cancel.
    int run(HWND owner);

protected:
    SelectTablesDialog(const SysPainterContext* context, DbiSession& session, Layout layout);

    struct Chosen {
        int line = 0;
        const DbiTableEntry* entry = nullptr;
    };

    // Where the dialog opens: by default over its owner.
    virtual void place();
    // The text a table is listed under.
    virtual std::string list_text(const DbiTableEntry& entry) const = 0;
    // Whether a table is offered at all (a painter leaves out those it already shows).
    virtual bool offers(const DbiTableEntry&) const { return true; }
    // Reading the directory failed: the painter reports it; true ends the dialog.
    virtual bool directory_failed() = 0;
    // Opens the chosen tables, in list order. `keep` when a double click asked for them, so that the dialog
    // may stay for more; true when the dialog is done.
    virtual bool open_tables(const std::vector<Chosen>& chosen, bool keep) = 0;
    virtual bool offers_new() const { return false; }
    // New was pressed; true ends the dialog.
    virtual bool on_new() { return false; }

    DbiSession& session() const { return session_; }
    const SysPainterContext* context() const { return context_; }
    // The chosen lines, in list order.
    std::vector<Chosen> chosen() const;
    void remove_line(int line) const;
    void deselect_all() const;
    int line_count() const;

private:
    void on_init() override;
    void on_command(int id, int code) override;
    bool on_ok() override { return open_tables(chosen(), false); }

    void fill_list();
    void show_system_tables();
    void open_by_double_click();
    void follow_selection() const;

    const SysPainterContext* context_;
    DbiSession& session_;
    Layout layout_;
    DbiTableList directory_;
};

} // namespace kv
