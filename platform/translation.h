#pragma once

#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The game's words in the player's language: one gettext catalogue, the domain "tessaly", for
// every layer. A literal is marked where it is written, and the build's xgettext finds it there:
//
//   _("Show the version and exit.")          translated where it stands
//   N_("Width")                              only marked, as a table's entry: Gettext() where shown
//   C_("settings row", "&Width")             the same English told apart by its context
//   NC_("settings row", "&Width")            only marked, with its context: Pgettext() where shown
//   Ngettext("%1 to go", "%1 to go", n)      the form for n in the player's language
//   Npgettext("row", "%1 to go", "%1 to go", n)
//
// A comment that starts "TRANSLATORS:" on the lines just before goes to the translator. Every
// answer is UTF-8, whatever the locale's codeset; window/ makes a QString of it with ToQString
// (platform/qt/text.h) and fills its %1 with QString::arg, the layers without Qt with Fill. In
// the C locale each answer is the English as written.
//
//   Fill(_("tile %1 on %2"), {7, place})    a whole sentence, its pieces put in by number
#define _(msgid) ::tessaly::Gettext(msgid)
#define N_(msgid) msgid
#define C_(context, msgid) ::tessaly::Pgettext(context, msgid)
#define NC_(context, msgid) msgid

namespace tessaly {

inline constexpr char kTextDomain[] = "tessaly";

const char* Gettext(const char* msgid);
const char* Pgettext(const char* context, const char* msgid);
// n may be negative: the form is chosen for its size.
const char* Ngettext(const char* singular, const char* plural, long long n);
const char* Npgettext(const char* context, const char* singular, const char* plural, long long n);

// What Fill puts in for a placeholder: a text, or a whole number as plain decimal.
class FillValue {
  public:
    FillValue(std::string_view text) : text_(text) {}
    FillValue(const char* text) : text_(text) {}
    FillValue(const std::string& text) : text_(text) {}
    template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) FillValue(Number n)
        : text_(std::to_string(n)) {}
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The pattern with %1 to %9 replaced by the values in that order, as QString::arg fills a
// translation in window/ (and as msgfmt --check compares them with the English, qt-format): a
// translation may put them in any order, or leave one out. A placeholder with no value and any
// other % stay as written; what is put in is not read again.
std::string Fill(std::string_view pattern, std::initializer_list<FillValue> values);

// Where a copy of the game looks for its catalogues (LL/LC_MESSAGES/tessaly.mo).
struct CatalogueFolders {
    std::filesystem::path BesideProgram;         // relative to the program's folder: "locale"
    std::filesystem::path InstalledFromProgram;  // relative to it too: "../share/locale"
    std::filesystem::path Installed;             // where the build installs them, absolute
    std::vector<std::string> Languages;          // the languages the game has: "de", "pt_BR"
};

// The folder the catalogues are read from: the first of BesideProgram (a game run from its build
// folder, or copied anywhere with that folder), InstalledFromProgram (installed under any prefix,
// also when moved as a whole) and Installed (a copy of the installed program elsewhere) that
// holds the catalogue of one of the languages; Installed when none does. An empty programFolder
// (unknown) skips the first two.
std::filesystem::path ChooseCatalogueFolder(const std::filesystem::path& programFolder,
                                            const CatalogueFolders& folders);

// Start-up, before any word is looked up: the locale from the environment (LC_ALL, LC_MESSAGES,
// LANG, and LANGUAGE's list of languages), and the catalogues of ChooseCatalogueFolder for this
// program as it was built and installed; programFolder is the running executable's folder, as
// the system's bytes (empty when unknown).
void StartTranslations(const std::filesystem::path& programFolder);

// Reads the catalogues from folder (LL/LC_MESSAGES/tessaly.mo), answering in UTF-8.
void BindCatalogues(const std::filesystem::path& folder);

// The language of the catalogue that answers for the current locale ("de", "pt_BR"), from its
// header; empty while the game speaks its own English.
std::string CatalogueLanguage();

}  // namespace tessaly
