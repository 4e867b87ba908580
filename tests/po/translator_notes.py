#!/usr/bin/env python3
"""Fails when a note to the translators is lost on its way to them: a comment starting
"TRANSLATORS:" in the code that po/tessaly.pot does not carry. xgettext keeps such a comment only
when the next line holds the marked message, so one above a statement whose message the line
breaks put further down reaches no one; put it on the line before the message.

    translator_notes.py SOURCE_DIR POT"""
import pathlib
import re
import sys

FOLDERS = ("app", "game", "platform", "play", "save", "view", "window")


def words(text):
    return re.sub(r"\s+", " ", text).strip()


def main():
    root = pathlib.Path(sys.argv[1])
    pot = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    # Every note of the template, each joined into one line.
    notes = set()
    note = []
    for line in pot.splitlines() + [""]:
        if line.startswith("#. "):
            note.append(line[3:])
        elif note:
            notes.add(words(" ".join(note)))
            note = []
    lost = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            lines = path.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, 1):
                found = re.match(r"\s*// (TRANSLATORS:.*)", line)
                if not found:
                    continue
                text = [found.group(1)]
                for more in lines[number:]:
                    follows = re.match(r"\s*// (.*)", more)
                    if not follows:
                        break
                    text.append(follows.group(1))
                wanted = words(" ".join(text))
                if not any(wanted in n for n in notes):
                    lost.append(f"{path.relative_to(root)}:{number}: {wanted[:70]}")
    for line in lost:
        print(line)
    if lost:
        print(f"{len(lost)} note(s) to the translators that the template does not carry")
        return 1
    print(f"every note to the translators reaches the template ({len(notes)} in it)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
