// Notes to the translators for translator_notes.py: the first reaches the template, the second
// stands above a statement whose message a line break moved down, and is lost.
void Note() {
    // TRANSLATORS: kept, on the line before its message.
    Show(_("Kept"));
    // TRANSLATORS: lost above the statement.
    const char* lost =
        _("Lost, for its line is too long to stand beside the name it is given in the code");
}
