#!/usr/bin/env python3
"""Turns a bison grammar into the tables that the parse engine (parser.cpp) runs.

usage: make_tables.py BISON GRAMMAR.y TOKEN_ENUM OUTPUT_FOLDER

For NAME.y it writes NAME.h (the token enumeration), NAME.cpp (the tables, laid out as
parse_tables.h describes) and NAME_actions.inc (one ACTION(...) line per action number).
"""

import itertools
import pathlib
import re
import subprocess
import sys
import tempfile
import textwrap
import xml.etree.ElementTree as ElementTree

FIXED_TOKENS = {"$end": 0, "error": 256, "otherwise": 257}
FIRST_NAMED_TOKEN = 258
NEVER_SHIFTS = -1000
SEE_EXCEPTIONS = -2
ACCEPT = -1


def run_bison(bison, grammar):
    """Returns the automaton's report and the action text of each production that has one."""
    with tempfile.TemporaryDirectory() as folder:
        report = pathlib.Path(folder, "report.xml")
        parser = pathlib.Path(folder, "parser.c")
        subprocess.run([bison, "--no-lines", f"--xml={report}", "-o", parser, grammar], check=True)
        cases = re.findall(r"case (\d+): /\*[^\n]*\*/\s*\{ (\S+) \}", parser.read_text())
        return ElementTree.parse(report).getroot(), {int(n) - 1: text for n, text in cases}


class Packer:
    """Overlays sparse rows in one array. No two rows share a base, which lookups rely on."""

    def __init__(self):
        self.cells = {}
        self.bases = {}

    def place(self, row):
        key = tuple(sorted(row.items()))
        if key not in self.bases:
            taken = set(self.bases.values())
            self.bases[key] = next(
                base for base in itertools.count(-min(row))
                if base not in taken and not any(base + column in self.cells for column in row))
            self.cells.update({self.bases[key] + column: cell for column, cell in row.items()})
        return self.bases[key]

    def array(self):
        return [self.cells.get(index, 0) for index in range(max(self.cells) + 1)]


class Automaton:
    """Bison's states without its end state: the engine accepts instead of shifting the end."""

    def __init__(self, report):
        terminals = sorted(report.iter("terminal"), key=lambda t: int(t.get("token-number")))
        self.token_names = [t.get("name") for t in terminals if t.get("name") not in FIXED_TOKENS]
        self.tokens = dict(zip(self.token_names, itertools.count(FIRST_NAMED_TOKEN)))
        self.tokens.update(FIXED_TOKENS)
        self.nonterminals = {n.get("name"): i for i, n in enumerate(report.iter("nonterminal"))}
        self.rules = list(report.iter("rule"))
        self.states = [state for state in report.iter("state")
                       if state.find(".//reduction[@rule='accept']") is None]
        self.numbers = {state.get("number"): i for i, state in enumerate(self.states)}

    def transitions(self, state, kind):
        return {t.get("symbol"): self.numbers[t.get("state")] for t in state.iter("transition")
                if t.get("type") == kind and t.get("symbol") != "$end"}

    def reductions(self, state):
        """Returns the default production (0 for an error) and the exceptions to it by token."""
        rules = {r.get("symbol"): int(r.get("rule")) for r in state.iter("reduction")}
        if state.find(".//transition[@symbol='$end']") is not None:
            rules["$end"] = ACCEPT
        default = rules.pop("$default", 0)
        return default, {self.tokens[symbol]: rule for symbol, rule in rules.items()}


def build_tables(automaton, funmap):
    packer = Packer()
    yychk = [NEVER_SHIFTS] * len(automaton.states)
    yypact, yydef, yyexca = [], [], []
    gotos = [{} for _ in automaton.nonterminals]
    for number, state in enumerate(automaton.states):
        shifts = {automaton.tokens[symbol]: target
                  for symbol, target in automaton.transitions(state, "shift").items()}
        yypact.append(packer.place(shifts) if shifts else NEVER_SHIFTS)
        for token, target in shifts.items():
            yychk[target] = token
        for symbol, target in automaton.transitions(state, "goto").items():
            gotos[automaton.nonterminals[symbol]][number + 1] = target
            yychk[target] = -automaton.nonterminals[symbol]
        default, exceptions = automaton.reductions(state)
        yydef.append(SEE_EXCEPTIONS if exceptions else default)
        if exceptions:
            yyexca += [-1, number, *itertools.chain(*sorted(exceptions.items())), -2, default]
    yypgo = [place_gotos(packer, row) for row in gotos]
    name_lengths = [len(name) + 1 for name in automaton.token_names[:-1]]
    return {
        "funmap": funmap,
        "yyexca": yyexca,
        "yyact": packer.array(),
        "yypact": yypact,
        "yypgo": yypgo,
        "yyr1": [automaton.nonterminals[rule.findtext("lhs")] for rule in automaton.rules],
        "yyr2": [len(rule.findall("rhs/symbol")) for rule in automaton.rules],
        "yychk": yychk,
        "yydef": yydef,
        "toklist": [0, *itertools.accumulate(name_lengths)],
    }


def place_gotos(packer, row):
    """Column 0 holds the commonest target, so only the other targets need columns of their own."""
    if not row:
        return 0
    targets = list(row.values())
    default = max(targets, key=targets.count)
    return packer.place({0: default, **{c: t for c, t in row.items() if t != default}})


def header_text(name, token_enum, automaton):
    tokens = "".join(f"    {t} = {automaton.tokens[t]},\n" for t in automaton.token_names)
    return (f'#pragma once\n\n#include "compiler/parse_tables.h"\n\nnamespace kv {{\n\n'
            f"enum class {token_enum} {{\n    END_OF_TEXT = 0,\n{tokens}}};\n\n"
            f"extern const GrParseTables {name};\n\n}}\n")


def source_text(name, tables, automaton):
    text = f'#include "compiler/{name}.h"\n\nnamespace kv {{\n\n'
    for table, values in tables.items():
        numbers = textwrap.fill(", ".join(map(str, values)), 100)
        text += f"static constexpr std::int16_t {table}[] = {{\n{numbers}\n}};\n\n"
    names = "".join(f'\n    "{token}\\0"' for token in automaton.token_names)
    text += f"static constexpr char toktext[] ={names};\n\n"
    fields = ", ".join([*tables, "{toktext, sizeof toktext - 1}"])
    return text + f"const GrParseTables {name} = {{{fields}}};\n\n}}\n"


def main(bison, grammar, token_enum, output):
    report, action_of_rule = run_bison(bison, grammar)
    automaton = Automaton(report)
    actions = list(dict.fromkeys(text for _, text in sorted(action_of_rule.items())))
    funmap = [actions.index(action_of_rule[rule]) if rule in action_of_rule else -1
              for rule in range(len(automaton.rules))]
    name = pathlib.Path(grammar).stem
    files = {
        f"{name}.h": header_text(name, token_enum, automaton),
        f"{name}.cpp": source_text(name, build_tables(automaton, funmap), automaton),
        f"{name}_actions.inc": "".join(f"ACTION({action})\n" for action in actions),
    }
    pathlib.Path(output).mkdir(parents=True, exist_ok=True)
    for file, text in files.items():
        pathlib.Path(output, file).write_text(f"// Generated from {name}.y. Do not edit.\n{text}")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
