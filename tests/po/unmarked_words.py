#!/usr/bin/env python3
"""Finds words shown to the player that bypass the catalogue: a string literal with a letter in
it, passed to one of Qt's display calls (setText, setToolTip, setAccessibleName, a message box,
a label's or a button's constructor...) in window/ or app/ without going through one of
platform/translation.h's helpers (_, C_, N_, NC_, Gettext, Pgettext, Ngettext, Npgettext).

    unmarked_words.py SOURCE_DIR TODO_LIST

TODO_LIST names the files (one a line, # for comments) whose words are still to be marked: a hit
there is expected, but a listed file without a hit fails too, so the list only ever shrinks. A
hit in any other file fails. What a literal holds through a variable or a table escapes this
check; the template's review and the translated screenshots catch those."""
import pathlib
import re
import sys

FOLDERS = ("window", "app")
DISPLAY_CALLS = (
    "setText setToolTip setStatusTip setWhatsThis setWindowTitle setAccessibleName "
    "setAccessibleDescription setPlaceholderText setTitle setInformativeText setDetailedText "
    "setPlainText setHtml setMarkdown setButtonText setLabelText showMessage "
    "QLabel QPushButton QCheckBox QRadioButton QGroupBox QAction QMenu QToolButton "
    "QMessageBox::question QMessageBox::information QMessageBox::warning QMessageBox::critical "
    "QMessageBox::about QAccessibleAnnouncementEvent"
).split()
MARKING = r"\b(?:_|C_|N_|NC_|Gettext|Pgettext|Ngettext|Npgettext)\s*\("
# Words that stay the same in every language: the window's caption.
STAY = {"Tessaly"}

LITERAL = r'(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"'
CALL = re.compile(r"(?<![\w:])(" + "|".join(re.escape(c) for c in DISPLAY_CALLS) + r")\s*\(")


def without_comments(text):
    """The text with comments blanked out (lines kept), string and character literals as they are."""
    out = []
    i = 0
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|' + LITERAL + r"|'(?:[^'\\\n]|\\.)*'", re.S)
    for m in pattern.finditer(text):
        out.append(text[i:m.start()])
        token = m.group(0)
        out.append(re.sub(r"[^\n]", " ", token) if token.startswith("/") else token)
        i = m.end()
    out.append(text[i:])
    return "".join(out)


def balanced(text, start):
    """The index just past the parenthesis that closes the one before start."""
    depth = 1
    literal = re.compile(LITERAL + r"|'(?:[^'\\\n]|\\.)*'")
    i = start
    while i < len(text) and depth:
        m = literal.match(text, i)
        if m:
            i = m.end()
            continue
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    return i


def unmarked(path):
    text = without_comments(path.read_text(encoding="utf-8"))
    hits = []
    for call in CALL.finditer(text):
        end = balanced(text, call.end())
        arguments = text[call.end():end - 1]
        # Take out every marked call, whole; what literals are left bypass the catalogue.
        kept = []
        i = 0
        for mark in re.finditer(MARKING, arguments):
            if mark.start() < i:
                continue
            kept.append(arguments[i:mark.start()])
            i = balanced(arguments, mark.end())
        kept.append(arguments[i:])
        rest = "".join(kept)
        for literal in re.finditer(LITERAL, rest):
            words = literal.group(0)
            body = words[words.index('"') + 1:-1]
            # An escape ("\n", "\t") is no word.
            letters = re.sub(r"\\(?:x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", "", body)
            if re.search(r"[A-Za-z]", letters) and body not in STAY:
                line = text.count("\n", 0, call.start()) + 1
                hits.append(f"{line}: {words} to {call.group(1)}")
    return hits


def main():
    root = pathlib.Path(sys.argv[1])
    todo = set()
    for line in pathlib.Path(sys.argv[2]).read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            todo.add(line)
    faults = []
    still = set()
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            name = path.relative_to(root).as_posix()
            hits = unmarked(path)
            if hits and name in todo:
                still.add(name)
            elif hits:
                faults += [f"{name}:{hit}" for hit in hits]
    faults += [f"{name} has no unmarked words left: take it off the list" for name in sorted(todo - still)]
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} word(s) shown without the catalogue (platform/translation.h)")
        return 1
    print(f"no word shown without the catalogue outside the {len(still)} file(s) still to mark")
    return 0


if __name__ == "__main__":
    sys.exit(main())
