#!/usr/bin/env python3
"""generate_ids.py typdef.scr builtin_list.inc FOLDER

Numbers the types, fields and events of typdef.scr as the compiler will, so that C++ can name them
before there is a compiler. It understands only the few line forms that the file uses. It writes:

  system_types.h    the ids for C++
  builtin_types.inc the declared return type of each built-in
  obtypeid.h        what the compiler's bootstrap must arrive at
  classes.md        the reference for script writers
"""
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

FIRST_TYPE_ID = 16384
FIRST_DECLARED_EVENT = 2
BASIC_TYPES = "int long real double decimal string boolean uint ulong blob date time datetime char".split()


@dataclass
class Type:
    name: str
    id: int
    doc: str = ""
    is_enumeration: bool = False
    ancestor: "Type" = None
    values: dict = field(default_factory=dict)  # name: number
    fields: list = field(default_factory=list)  # (type, name, brackets, initial value)
    events: list = field(default_factory=list)  # (name, system event)
    functions: list = field(default_factory=list)  # (return type, name, arguments)

    def inherited(self, members):
        return self.ancestor.all(members) if self.ancestor else []

    def all(self, members):
        return self.inherited(members) + getattr(self, members)


def read_member(owner, line):
    if match := re.fullmatch(r"(\w+)!(?: = (-?\d+))?", line):
        owner.values[match[1]] = int(match[2] or len(owner.values))
    elif match := re.fullmatch(r"event (\w+) (\w+)", line):
        owner.events.append(match.groups())
    elif match := re.fullmatch(r"function (\w+) (\w+)\((.*)\)", line):
        owner.functions.append(match.groups())
    else:
        type_name, declarators = line.split(" ", 1)
        for declarator in declarators.split(", "):
            owner.fields.append((type_name, *re.fullmatch(r"(\w+)(\[\])?(?: = (.+))?", declarator).groups("")))


def read_types(text):
    types, current, doc = {}, None, ""
    for line in map(str.strip, text.splitlines()):
        if not line or line.startswith("//"):
            doc = line[3:]
        elif line == "forward":
            types["_initsrc"] = Type("_initsrc", FIRST_TYPE_ID + len(types))
        elif match := re.fullmatch(r"system type (\w+)( enumerated)?(?: from (\w+))?", line):
            current = types.setdefault(match[1], Type(match[1], FIRST_TYPE_ID + len(types)))
            current.doc, current.is_enumeration, current.ancestor = doc, bool(match[2]), types.get(match[3])
        elif not line.startswith("end "):
            read_member(current, line)
    value_names = [name.lower() for type in types.values() for name in type.values]
    if repeated := {name for name in value_names if value_names.count(name) > 1}:
        sys.exit(f"value names must be unique across all enumerations: {sorted(repeated)}")
    return types


def classes_of(types):
    return [type for type in types.values() if not type.is_enumeration and type.name != "_initsrc"]


def enumerations_of(types):
    return [type for type in types.values() if type.is_enumeration]


def with_ancestors_first(classes):
    depth = lambda type: 1 + depth(type.ancestor) if type.ancestor else 0
    return sorted(classes, key=depth)


def cpp_ids(types):
    yield "// Generated from typedefs/typdef.scr. A class gives its type word (sys::window::type), its field"
    yield "// numbers (sys::window::Title) and its event numbers (sys::window::open_event). An enumeration"
    yield "// gives its values (sys::WindowType::Popup) and its type word (sys::type_of<sys::WindowType>)."
    yield '#pragma once\n\n#include "typedefs/ids.h"\n\nnamespace kv::sys {\n'
    yield "template <typename Enumeration>\ninline constexpr ObTypeWord type_of = no_type;\n"
    for type in enumerations_of(types):
        yield f"enum class {type.name} : std::int16_t {{"
        yield from (f"    {name} = {number}," for name, number in type.values.items())
        yield f"}};\ntemplate <>\ninline constexpr ObTypeWord type_of<{type.name}> = {type.id};\n"
    for type in with_ancestors_first(classes_of(types)):
        yield f"struct {type.name}{f' : {type.ancestor.name}' if type.ancestor else ''} {{"
        yield f"    static constexpr ObTypeWord type = {type.id};"
        for number, (_, name, _, _) in enumerate(type.fields, len(type.inherited("fields"))):
            yield f"    static constexpr int {name} = {number};"
        for number, (name, _) in enumerate(type.events, FIRST_DECLARED_EVENT + len(type.inherited("events"))):
            yield f"    static constexpr int {name}_event = {number};"
        yield "};\n"
    yield "// The number of the event that a SystemEvent value names in a system class."
    yield "struct NamedEvent {\n    ObTypeWord system_class;\n    SystemEvent value;\n    int number;\n};\n"
    yield "inline constexpr NamedEvent named_events[] = {"
    value_of = {name.lower(): name for name in types["SystemEvent"].values}
    for type in classes_of(types):
        for number, (name, _) in enumerate(type.all("events"), FIRST_DECLARED_EVENT):
            yield f"    {{{type.name}::type, SystemEvent::{value_of[name]}, {number}}},"
    yield "};\n\n} // namespace kv::sys"


def builtin_types(types, builtin_list):
    declared = {name: result for type in types.values() for result, name, _ in type.functions}
    builtins = re.findall(r"KV_BUILTIN\(\d+, (\w+)\)", builtin_list)
    if unmatched := set(declared) ^ set(builtins):
        sys.exit(f"every built-in needs a prototype, and every prototype a built-in: {sorted(unmatched)}")
    for name in builtins:
        result = declared[name]
        yield f"{f'type_{result}' if result in BASIC_TYPES else types[result].id}, // {name}"


def bootstrap_ids(types):
    for type in types.values():
        prefix = type.name.upper()[:8]
        yield f"#define TYP_{type.name.upper()} {type.id}"
        for number, (_, name, _, _) in enumerate(type.all("fields")):
            yield f"#define FLD_{prefix}_{name.upper()} {number}"
        for number, (name, _) in enumerate(type.all("events"), FIRST_DECLARED_EVENT):
            yield f"#define EVT_{prefix}_{name.upper()} {number}"
        for name, number in sorted((name.lower(), number) for name, number in type.values.items()):
            yield f"#define ENM_{prefix}_{name.upper()} {number}"


def reference(types):
    yield "# System classes and enumerations\n"
    yield "Generated from `src/typedefs/typdef.scr`; the build leaves a fresh copy in `src/typedefs/` of its folder."
    yield "Names ignore case. A class also has all that its ancestors have. An attribute starts as 0, false or"
    yield "empty unless a value is shown. Where a function takes an enumeration it also takes the value's number.\n"
    for type in sorted(classes_of(types), key=lambda type: type.name.lower()):
        yield f"## {type.name}\n"
        yield type.doc + (f" From [{type.ancestor.name}](#{type.ancestor.name.lower()})." if type.ancestor else "") + "\n"
        if type.fields:
            shown = (f"`{kind} {name}{brackets}{value and ' = ' + value}`" for kind, name, brackets, value in type.fields)
            yield f"Attributes: {', '.join(shown)}\n"
        if type.events:
            yield f"Events: {', '.join(f'`{name}` ({token})' for name, token in type.events)}\n"
        if type.functions:
            yield from (f"    {result} {name}({arguments})" for result, name, arguments in type.functions)
            yield ""
    yield "## Enumerations\n\n| type | | values |\n|---|---|---|"
    for type in sorted(enumerations_of(types), key=lambda type: type.name.lower()):
        yield f"| `{type.name}` | {type.doc} | {', '.join(f'`{name}!` {number}' for name, number in type.values.items())} |"


def main(script, builtin_list, folder):
    types = read_types(Path(script).read_text())
    outputs = {
        "system_types.h": cpp_ids(types),
        "builtin_types.inc": builtin_types(types, Path(builtin_list).read_text()),
        "obtypeid.h": bootstrap_ids(types),
        "classes.md": reference(types),
    }
    for name, lines in outputs.items():
        Path(folder, name).write_text("\n".join(lines) + "\n")


main(*sys.argv[1:])
