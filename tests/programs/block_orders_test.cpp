// `korvane build` of folders whose object source stands in random orders of its blocks: each file is built, the
// library's source of each object is read back as an export, and that export is built again.
//
// What must hold: a build that succeeds stores every block of its input, once, under the type that the input
// gives it, the forward prototypes name every function of their class, and the export builds to the same
// export; a build that fails names the file and the line of the block at fault.
//
// The seed changes from run to run and is printed; BLOCK_ORDERS_SEED makes a run again and
// BLOCK_ORDERS_CASES makes it longer. Case k of a run is seed + k run alone.
#include "library/library.h"
#include "support/random_input.h"
#include "support/sandbox.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum class Kept {
    verbatim, // the text as written
    heads,    // forward prototypes, written again from the functions
};

struct Block {
    std::string what; // for the counts, such as "structure"
    std::string text;
    std::string owner; // lower case; empty for the blocks of the whole object
    Kept kept = Kept::verbatim;
    int first_line = 0; // in the file, once laid out
};

struct SourceObject {
    std::string file;
    std::vector<Block> blocks;
    std::map<std::string, std::vector<std::string>> heads; // the function heads of each owner
    std::optional<std::size_t> misplaced;                  // a variables block laid among the types
};

// Everything the run checked, by name, and how many times.
using Tally = std::map<std::string, int>;

class Generator {
public:
    explicit Generator(unsigned seed)
        : random_(seed)
    {
    }

    std::vector<SourceObject> project()
    {
        // The user objects first, for the functions that the application calls.
        SourceObject called = user_object();
        SourceObject heir = descendant();
        std::vector<SourceObject> objects{
            application(), window(), std::move(called), menu(), function_object(), std::move(heir)};
        // One case in six lays one shared variables block among the types, which is refused at its line; one in
        // six moves one where it harms none.
        if (random_.one_in(6))
            misplace_variables(objects[random_.below(3)]);
        else if (random_.one_in(5))
            move_variables_harmlessly(objects[random_.below(3)]);
        return objects;
    }

    RandomChoices& random() { return random_; }

private:
    std::string fresh(std::string_view stem) { return fmt::format("{}{}", stem, ++names_); }

    Block structure()
    {
        const std::string name = fresh("str_");
        return {"structure",
            "type " + name + " from structure\nlong " + fresh("f") + "\nstring " + fresh("f") + "\nend type\n", ""};
    }

    // The application sets the instance variables of the user object, which its declarations made known.
    Block variables(const std::string& owner, std::string_view scope, std::string_view caller = {})
    {
        const std::string number = fresh("v");
        if (!caller.empty())
            calls_.push_back(std::string(caller) + number + " = 1\n");
        // A class's variables may be of a structure of the object that stands anywhere in the file, and its
        // scripts, wherever they stand, use them.
        std::string typed;
        if (scope == "type") {
            const std::string pair = fresh("str_");
            const std::string field = fresh("f");
            const std::string held = fresh("v");
            pending_structures_.push_back(
                {"structure", "type " + pair + " from structure\nlong " + field + "\nend type\n", ""});
            typed = pair + " " + held + "\n";
            uses_[owner].push_back(number);
            uses_[owner].push_back(held + "." + field);
        }
        return {std::string(scope) + " variables",
            std::string(scope) + " variables\nlong " + number + " = " + std::to_string(random_.below(100)) + "\nstring "
                + fresh("v") + "\n" + typed + "end variables\n",
            scope == "type" ? owner : "", Kept::verbatim};
    }

    // Statements that set the class's instance variables.
    std::string uses(const std::string& owner, std::string_view value)
    {
        std::string text;
        for (const std::string& used : uses_[owner])
            text += used + " = " + std::string(value) + "\n";
        return text;
    }

    Block external_functions(const std::string& owner)
    {
        return {"type prototypes",
            "type prototypes\nfunction long " + fresh("ext_")
                + " (string text) library \"libc.so.6\"\nend prototypes\n",
            owner, Kept::verbatim};
    }

    // Functions that call each other in any order, so that each needs the others declared first.
    std::vector<Block> functions(SourceObject& object, const std::string& owner, std::string_view caller)
    {
        const int count = 1 + random_.below(3);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(fresh("of_"));
        std::vector<Block> blocks;
        for (const std::string& name : names) {
            const bool subroutine = random_.one_in(3);
            const std::string access = !caller.empty() && random_.below(2)
                ? random_.one_of(std::array{"", "public "})
                : random_.one_of(std::array{"", "public ", "private ", "protected "});
            const std::string head = access + (subroutine ? "subroutine " : "function long ") + name + " (long a)";
            const std::string body = uses(owner, "a") + "if a > 0 then " + random_.one_of(names) + "(a - 1)"
                + (subroutine ? "" : "\nreturn a");
            const std::string end = subroutine ? "end subroutine\n" : "end function\n";
            const std::string separator = random_.below(2) ? ";" : "\n";
            blocks.push_back({subroutine ? "subroutine" : "function", head + separator + body + "\n" + end, owner});
            object.heads[owner].push_back(head);
            if (!caller.empty() && (access.empty() || access == "public "))
                calls_.push_back(std::string(caller) + name + "(1)\n");
        }
        // Forward prototypes, of all the functions or some, or none: a build makes up those left out.
        if (random_.below(3)) {
            std::string text = "forward prototypes\n";
            for (const std::string& head : object.heads[owner])
                if (random_.below(4))
                    text += head + "\n";
            blocks.push_back({"forward prototypes", text + "end prototypes\n", owner, Kept::heads});
        }
        return blocks;
    }

    Block event(const std::string& owner, const std::string& name, bool names_its_type, const std::string& body)
    {
        const std::string head = "on " + (names_its_type ? owner + "." : "") + name;
        const std::string separator = random_.below(2) ? ";" : "\n";
        return {"event", head + separator + "long " + fresh("e") + "\n" + body + "end on\n", owner};
    }

    // The blocks of one class in any order; the structures of the object go among them anywhere.
    std::vector<Block> class_blocks(SourceObject& object, const std::string& owner,
        const std::vector<std::string>& events, bool with_sections, std::string_view caller = {})
    {
        std::vector<Block> blocks;
        if (with_sections) {
            // A class may have a section twice, each adding to the other.
            for (int i = random_.below(2) + random_.one_in(4); i > 0; --i)
                blocks.push_back(variables(owner, "type", caller));
            for (int i = random_.one_in(3) + random_.one_in(6); i > 0; --i)
                blocks.push_back(external_functions(owner));
            if (random_.below(3))
                for (Block& function : functions(object, owner, caller))
                    blocks.push_back(std::move(function));
        }
        for (const std::string& name : events)
            if (random_.below(3))
                blocks.push_back(event(owner, name, random_.one_in(3), uses(owner, "1")));
        shuffle(blocks);
        return blocks;
    }

    template <typename Items>
    void shuffle(Items& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[random_.below(static_cast<int>(i))]);
    }

    std::string maybe(std::string_view forward) { return random_.below(2) ? std::string(forward) : std::string(); }

    // Lays out an object: its forward block if it has one, its object-wide variables, its global type and what follows,
    // with structures before the global type, after it, or anywhere among the blocks after it.
    void lay_out(SourceObject& object, std::string_view forward, std::vector<Block> object_variables,
        const Block& definition, std::vector<Block> after)
    {
        std::vector<Block> before;
        std::vector<Block> structures = std::exchange(pending_structures_, {});
        for (int i = random_.below(3); i > 0; --i)
            structures.push_back(structure());
        for (Block& made : structures) {
            if (random_.below(2))
                before.push_back(std::move(made));
            else
                after.insert(after.begin() + random_.below(static_cast<int>(after.size()) + 1), std::move(made));
        }
        for (Block& block : object_variables)
            before.insert(before.begin() + random_.below(static_cast<int>(before.size()) + 1), std::move(block));
        if (!forward.empty())
            object.blocks.push_back({"forward", "forward\n" + std::string(forward) + "end forward\n", ""});
        object.blocks.insert(object.blocks.end(), before.begin(), before.end());
        object.blocks.push_back(definition);
        object.blocks.insert(object.blocks.end(), after.begin(), after.end());
    }

    std::vector<Block> object_variables(bool global)
    {
        std::vector<Block> blocks;
        if (random_.below(2))
            blocks.push_back(variables("", "shared"));
        if (global && random_.below(2))
            blocks.push_back(variables("", "global"));
        return blocks;
    }

    // A control of a window or an item of a menu, with its events; a script that names the object's type may
    // follow it.
    std::vector<Block> inner_class(
        SourceObject& object, const std::string& outer, const std::string& kind, const std::vector<std::string>& events)
    {
        const std::string name = fresh(kind == "menu" ? "m_item" : "cb_");
        std::vector<Block> blocks{{"control type",
            "type " + name + " from " + kind + " within " + outer + "\nstring Text=\"" + name + "\"\nend type\n",
            name}};
        for (Block& block : class_blocks(object, name, events, false))
            blocks.push_back(std::move(block));
        return blocks;
    }

    Block definition(const std::string& name, const std::string& ancestor, bool global_line = true)
    {
        return {"global type",
            "global type " + name + " from " + ancestor + "\nend type\n"
                + (global_line ? "global " + name + " " + name + "\n" : ""),
            name};
    }

    SourceObject application()
    {
        SourceObject object{"shop.sra", {}, {}, {}};
        std::string calls;
        for (const std::string& call : calls_)
            calls += call;
        std::vector<Block> after = class_blocks(object, "shop", {"close", "idle"}, true);
        // The open script calls the functions of the user object and the global function, which the other
        // objects' declarations made known.
        after.push_back(event("shop", "open", random_.one_in(3),
            "n_obj o\no = create n_obj\nn_kid k\nk = create n_kid\n" + calls + "f_fun(2)\n"));
        shuffle(after);
        lay_out(object,
            maybe("global transaction sqlca\nglobal dynamicdescriptionarea sqlda\nglobal dynamicstagingarea sqlsa\n"
                  "global error error\nglobal message message\n"),
            object_variables(true), definition("shop", "application"), after);
        return object;
    }

    // A window with its controls, or a menu with its items, each with its events, after the object's own blocks.
    // With a forward block that declares them, as the painters write it, the object has a field for each and a
    // create script that makes them.
    void with_inner_classes(SourceObject& object, const std::string& name, const std::string& ancestor,
        std::vector<Block> after, int count, const std::string& kind, const std::vector<std::string>& events,
        std::string_view list, std::vector<Block> object_variables)
    {
        std::vector<std::string> inner;
        const auto first_inner = static_cast<std::ptrdiff_t>(after.size());
        for (int i = count; i > 0; --i) {
            std::vector<Block> blocks = inner_class(object, name, kind, events);
            inner.push_back(blocks.front().owner);
            after.insert(after.end(), blocks.begin(), blocks.end());
        }
        std::string forward = maybe("global type " + name + " from " + ancestor + "\nend type\n");
        std::string fields;
        if (!forward.empty() && !inner.empty()) {
            std::string creates;
            std::string listed;
            for (const std::string& each : inner) {
                forward += "type " + each + " from " + kind + " within " + name + "\nend type\n";
                fields += each + " " + each + "\n";
                creates += "this." + each + "=create " + each + "\n";
                listed += (listed.empty() ? "this." : ", this.") + each;
            }
            const std::ptrdiff_t places[] = {0, first_inner, static_cast<std::ptrdiff_t>(after.size())};
            after.insert(after.begin() + random_.one_of(places),
                event(name, "create", true, creates + "this." + std::string(list) + "[]={" + listed + "}\n"));
        }
        Block defined = definition(name, ancestor);
        defined.text.insert(defined.text.find("end type\n"), fields);
        lay_out(object, forward, std::move(object_variables), defined, std::move(after));
    }

    SourceObject window()
    {
        SourceObject object{"w_win.srw", {}, {}, {}};
        std::vector<Block> after = class_blocks(object, "w_win", {"open", "close"}, true);
        // A script that names the window may come last.
        const bool activate = random_.below(2);
        with_inner_classes(object, "w_win", "window", std::move(after), random_.below(3), "commandbutton",
            {"clicked", "getfocus"}, "Control", object_variables(false));
        if (activate)
            object.blocks.push_back(event("w_win", "activate", true, {}));
        return object;
    }

    // A descendant of the user object, which may come before its ancestor in the folder and in the build.
    SourceObject descendant()
    {
        SourceObject object{"n_kid.sru", {}, {}, {}};
        std::vector<Block> after = class_blocks(object, "n_kid", {"constructor", "destructor"}, true, "k.");
        lay_out(object, maybe("global type n_kid from n_obj\nend type\n"), object_variables(false),
            definition("n_kid", "n_obj"), after);
        return object;
    }

    SourceObject user_object()
    {
        SourceObject object{"n_obj.sru", {}, {}, {}};
        std::vector<Block> after = class_blocks(object, "n_obj", {"constructor", "destructor"}, true, "o.");
        lay_out(object, maybe("global type n_obj from nonvisualobject\nend type\n"), object_variables(false),
            definition("n_obj", "nonvisualobject"), after);
        return object;
    }

    SourceObject menu()
    {
        SourceObject object{"m_menu.srm", {}, {}, {}};
        std::vector<Block> after = class_blocks(object, "m_menu", {"clicked"}, true);
        with_inner_classes(object, "m_menu", "menu", std::move(after), 1 + random_.below(2), "menu",
            {"clicked", "selected"}, "Item", {});
        return object;
    }

    SourceObject function_object()
    {
        SourceObject object{"f_fun.srf", {}, {}, {}};
        const std::string head = "global function long f_fun (long a)";
        object.heads["f_fun"].push_back(head);
        const std::vector<Block> after{{"function", head + ";return a * 2\nend function\n", "f_fun"}};
        lay_out(object, maybe("global type f_fun from function_object\nend type\n"), {},
            definition("f_fun", "function_object", false), after);
        return object;
    }

    // Moves a shared variables block to just before a section or a script that does not name its type.
    void misplace_variables(SourceObject& object)
    {
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < object.blocks.size(); ++i) {
            const Block& block = object.blocks[i];
            // Not forward prototypes, which a build moves ahead of their class's scripts.
            const bool takes_the_type = block.what == "type variables" || block.what == "type prototypes"
                || block.what == "function" || block.what == "subroutine"
                || (block.what == "event" && block.text.find('.') > block.text.find_first_of(";\n"));
            if (takes_the_type)
                places.push_back(i);
        }
        if (places.empty())
            return;
        std::size_t place = random_.one_of(places);
        // Structures may stand between, and it is out of place all the same.
        while (place > 0 && object.blocks[place - 1].what == "structure")
            --place;
        Block moved = variables("", "shared");
        moved.what = "misplaced shared variables";
        object.blocks.insert(object.blocks.begin() + static_cast<std::ptrdiff_t>(place), std::move(moved));
        object.misplaced = place;
    }

    RandomChoices random_;
    // Moves an object-wide variables block to the end, or to just before a script that names its type.
    void move_variables_harmlessly(SourceObject& object)
    {
        const auto variables = std::ranges::find_if(object.blocks,
            [](const Block& block) { return block.what == "shared variables" || block.what == "global variables"; });
        if (variables == object.blocks.end())
            return;
        Block moved = std::move(*variables);
        object.blocks.erase(variables);
        std::vector<std::size_t> places{object.blocks.size()};
        for (std::size_t i = 0; i < object.blocks.size(); ++i) {
            const Block& block = object.blocks[i];
            if (block.what == "event" && block.text.find('.') < block.text.find_first_of(";\n"))
                places.push_back(i);
        }
        object.blocks.insert(
            object.blocks.begin() + static_cast<std::ptrdiff_t>(random_.one_of(places)), std::move(moved));
    }

    int names_ = 0;
    std::vector<Block> pending_structures_;                // that the variables made so far are of
    std::map<std::string, std::vector<std::string>> uses_; // the instance variables of each class
    std::vector<std::string> calls_; // of the user objects' functions and variables, from the application
};

// Writes the object's file, with an export header or none and with LF or CR LF, and numbers its blocks' lines.
std::string file_text(SourceObject& object, RandomChoices& random)
{
    std::string text;
    int line = 1;
    if (random.one_in(3)) {
        text = "$KVExportHeader$" + object.file + "\n$KVExportComments$Written in some order\n";
        line = 3;
    }
    for (Block& block : object.blocks) {
        if (random.below(2)) {
            text += "\n";
            ++line;
        }
        block.first_line = line;
        text += block.text;
        line += static_cast<int>(std::ranges::count(block.text, '\n'));
    }
    if (random.below(2)) {
        std::string crlf;
        for (const char letter : text)
            crlf += letter == '\n' ? std::string("\r\n") : std::string(1, letter);
        text = crlf;
    }
    return text;
}

std::string with_lf(std::string text)
{
    std::erase(text, '\r');
    return text;
}

std::string lower(std::string text)
{
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text;
}

std::string source_entry(const std::string& library, const std::string& file)
{
    std::string text;
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read))
        lmi_load_entry(*opened, file, text);
    return text;
}

std::size_t forward_end(const std::string& exported)
{
    const std::string end = "\nend forward\n";
    return exported.starts_with("forward\n") ? exported.find(end) + end.size() : 0;
}

// The classes of an export, by where their definitions begin: the types after the forward block that are not
// structures. Each block of the export belongs to the last of them before it.
std::map<std::size_t, std::string> classes_in(const std::string& exported)
{
    std::map<std::size_t, std::string> classes;
    for (std::size_t at = exported.find("type ", forward_end(exported)); at != std::string::npos;
        at = exported.find("type ", at + 1)) {
        const bool line_start = at == 0 || exported[at - 1] == '\n'
            || (at >= 7 && exported.compare(at - 7, 7, "global ") == 0 && (at == 7 || exported[at - 8] == '\n'));
        const std::size_t line_end = exported.find('\n', at);
        const std::string line = exported.substr(at, line_end - at);
        if (!line_start || line.find(" from ") == std::string::npos || line.ends_with(" from structure"))
            continue;
        classes[at] = lower(line.substr(5, line.find(' ', 5) - 5));
    }
    return classes;
}

std::string owner_at(const std::map<std::size_t, std::string>& classes, std::size_t at)
{
    const auto after = classes.upper_bound(at);
    return after == classes.begin() ? std::string() : std::prev(after)->second;
}

// Checks one object's export against its input.
void check_export(const SourceObject& object, const std::string& exported, Tally& tally)
{
    SCOPED_TRACE(object.file + " stored as\n" + exported);
    const std::map<std::size_t, std::string> classes = classes_in(exported);
    std::string rest = exported; // what no block of the input accounts for
    const auto account_for = [&](std::size_t at, std::size_t size) { rest.replace(at, size, size, ' '); };
    for (const Block& block : object.blocks) {
        if (block.kept == Kept::heads)
            continue;
        // A forward block names the types again, as they are defined after it.
        const std::size_t at = exported.find(block.text, block.what == "forward" ? 0 : forward_end(exported));
        ++tally["blocks kept"];
        ++tally["blocks kept: " + block.what];
        if (at == std::string::npos) {
            ADD_FAILURE() << object.file << ":" << block.first_line << ": the " << block.what << " block is missing:\n"
                          << block.text;
            continue;
        }
        account_for(at, block.text.size());
        EXPECT_EQ(exported.find(block.text, at + 1), std::string::npos)
            << object.file << ":" << block.first_line << ": stored twice:\n"
            << block.text;
        // The definition of a class is its own; the type at the head of the block is the class itself.
        const std::string owner = block.what == "global type" || block.what == "control type"
            ? owner_at(classes, at + block.text.find("type "))
            : owner_at(classes, at);
        ++tally["blocks owned as written"];
        EXPECT_EQ(owner, block.owner) << object.file << ":" << block.first_line << ": the " << block.what
                                      << " block is filed under " << (owner.empty() ? "no type" : owner) << ":\n"
                                      << block.text;
    }
    for (const auto& [owner, heads] : object.heads) {
        if (object.file.ends_with(".srf"))
            continue; // a global function has no prototypes of its own
        const auto start = std::ranges::find(classes, owner, &std::pair<const std::size_t, std::string>::second);
        ASSERT_NE(start, classes.end()) << owner;
        const auto next = std::next(start);
        const std::string part =
            exported.substr(start->first, next == classes.end() ? std::string::npos : next->first - start->first);
        const std::size_t begin = part.find("forward prototypes\n");
        const std::string prototypes = begin == std::string::npos
            ? std::string()
            : part.substr(begin, part.find("end prototypes\n", begin) - begin);
        for (const std::string& head : heads) {
            ++tally["function heads in the forward prototypes"];
            EXPECT_NE(prototypes.find("\n" + head + "\n"), std::string::npos)
                << owner << " has no prototype " << head << " in\n"
                << prototypes;
        }
    }
    const std::string begin = "forward prototypes\n";
    const std::string end = "end prototypes\n";
    for (std::size_t at = rest.find(begin); at != std::string::npos; at = rest.find(begin, at)) {
        const std::size_t stop = rest.find(end, at);
        if (stop == std::string::npos)
            break;
        account_for(at, stop + end.size() - at);
    }
    ++tally["exports holding nothing else"];
    EXPECT_EQ(rest.find_first_not_of(" \n"), std::string::npos) << object.file << " holds more than its input:\n"
                                                                << rest.substr(rest.find_first_not_of(" \n"));
}

CommandResult build(const std::string& folder, const std::string& library)
{
    return run_command(
        fmt::format("{} build {} -o {}.exe --library {} 2>&1", build_path("bin/korvane"), folder, folder, library));
}

void write_folder(const std::string& folder, const std::map<std::string, std::string>& files)
{
    std::filesystem::remove_all(scratch_path(folder));
    for (const auto& [name, text] : files)
        write_file(scratch_path(folder + "/" + name), text);
}

void check_case(unsigned seed, Tally& tally)
{
    Generator generator(seed);
    std::vector<SourceObject> objects = generator.project();
    std::map<std::string, std::string> files;
    std::string shown;
    for (SourceObject& object : objects) {
        files[object.file] = file_text(object, generator.random());
        shown += "---- " + object.file + "\n" + with_lf(files[object.file]);
    }
    SCOPED_TRACE(
        fmt::format("BLOCK_ORDERS_SEED={} BLOCK_ORDERS_CASES=1 makes this case again; its files:\n{}", seed, shown));
    write_folder("orders", files);
    std::filesystem::remove(scratch_path("orders.kvl"));
    std::filesystem::remove(scratch_path("orders.exe"));
    const CommandResult built = build("orders", scratch_path("orders.kvl"));
    ++tally["builds"];

    const auto misplaced = std::ranges::find_if(objects, [](const SourceObject& o) { return o.misplaced.has_value(); });
    if (misplaced != objects.end()) {
        ++tally["misplaced variables blocks refused at their line"];
        const Block& block = misplaced->blocks[*misplaced->misplaced];
        EXPECT_EQ(built.status, 1) << built.output;
        EXPECT_NE(built.output.find(fmt::format("{}:{}: C0031: Syntax error\n", misplaced->file, block.first_line)),
            std::string::npos)
            << built.output;
        EXPECT_FALSE(std::filesystem::exists(scratch_path("orders.exe")));
        return;
    }
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(built.output, "");

    std::map<std::string, std::string> exports;
    for (const SourceObject& object : objects) {
        const std::string exported = with_lf(source_entry(scratch_path("orders.kvl"), object.file));
        check_export(object, exported, tally);
        ++tally["exports checked"];
        exports[object.file] = source_entry(scratch_path("orders.kvl"), object.file);
    }

    // The export is source too, and builds to itself.
    write_folder("again", exports);
    const CommandResult rebuilt = build("again", scratch_path("again.kvl"));
    ++tally["exports built again to the same export"];
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    for (const auto& [file, exported] : exports)
        EXPECT_EQ(source_entry(scratch_path("again.kvl"), file), exported) << file;
}

TEST(BlockOrders, EveryOrderOfBlocksIsBuiltWhole)
{
    const unsigned seed = setting("BLOCK_ORDERS_SEED", std::random_device{}());
    const unsigned cases = setting("BLOCK_ORDERS_CASES", 30);
    std::cout << "block orders: seed " << seed << ", " << cases << " cases\n";
    Tally tally;
    for (unsigned each = 0; each < cases && !HasFailure(); ++each)
        check_case(seed + each, tally);
    std::cout << "block orders, seed " << seed << ", checked:\n";
    for (const auto& [what, count] : tally)
        std::cout << fmt::format("  {:>6}  {}\n", count, what);
    if (HasFailure())
        std::cout << "failed with BLOCK_ORDERS_SEED=" << seed << "\n";
}

} // namespace
} // namespace kv::test
