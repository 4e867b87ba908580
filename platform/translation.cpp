#include "platform/translation.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <string_view>
#include <system_error>

// The game's build names its folders and languages (platform/CMakeLists.txt); another build of
// these sources (the fuzz targets) has none of its own to find.
#ifndef TESSALY_LANGUAGES
#define TESSALY_LOCALE_BESIDE_PROGRAM "locale"
#define TESSALY_LOCALE_FROM_PROGRAM "../share/locale"
#define TESSALY_LOCALE_DIR "/usr/share/locale"
#define TESSALY_LANGUAGES ""
#endif

namespace tessaly {

namespace {

// gettext's own way of keying a message by its context: "context\004message".
std::string ContextKey(const char* context, const char* msgid) {
    std::string key(context);
    key += '\004';
    key += msgid;
    return key;
}

unsigned long SizeOf(long long n) {
    return n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
}

bool HoldsACatalogue(const std::filesystem::path& folder,
                     const std::vector<std::string>& languages) {
    std::error_code ignored;
    for (const std::string& language : languages) {
        const std::filesystem::path mo =
            folder / language / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo");
        if (std::filesystem::is_regular_file(mo, ignored)) return true;
    }
    return false;
}

// po/LINGUAS's codes, as the build passes them: "de fr pt_BR".
std::vector<std::string> SplitLanguages(std::string_view codes) {
    std::vector<std::string> languages;
    while (!codes.empty()) {
        const std::size_t end = codes.find(' ');
        if (end != 0) languages.emplace_back(codes.substr(0, end));
        if (end == std::string_view::npos) break;
        codes.remove_prefix(end + 1);
    }
    return languages;
}

}  // namespace

const char* Gettext(const char* msgid) {
    return dgettext(kTextDomain, msgid);
}

const char* Pgettext(const char* context, const char* msgid) {
    const std::string key = ContextKey(context, msgid);
    const char* translated = dgettext(kTextDomain, key.c_str());
    return translated == key.c_str() ? msgid : translated;
}

const char* Ngettext(const char* singular, const char* plural, long long n) {
    return dngettext(kTextDomain, singular, plural, SizeOf(n));
}

const char* Npgettext(const char* context, const char* singular, const char* plural, long long n) {
    const std::string key = ContextKey(context, singular);
    const char* translated = dngettext(kTextDomain, key.c_str(), plural, SizeOf(n));
    return translated == key.c_str() ? singular : translated;
}

std::string Fill(std::string_view pattern, std::initializer_list<FillValue> values) {
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const bool placeholder = c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
                                 pattern[i + 1] <= '9' &&
                                 static_cast<std::size_t>(pattern[i + 1] - '0') <= values.size();
        if (!placeholder) {
            filled += c;
            continue;
        }
        filled += values.begin()[pattern[i + 1] - '1'].Text();
        ++i;
    }
    return filled;
}

std::filesystem::path ChooseCatalogueFolder(const std::filesystem::path& programFolder,
                                            const CatalogueFolders& folders) {
    if (!programFolder.empty()) {
        for (const std::filesystem::path& relative :
             {folders.BesideProgram, folders.InstalledFromProgram}) {
            const std::filesystem::path folder = (programFolder / relative).lexically_normal();
            if (HoldsACatalogue(folder, folders.Languages)) return folder;
        }
    }
    return folders.Installed;
}

void StartTranslations(const std::filesystem::path& programFolder) {
    std::setlocale(LC_ALL, "");
    BindCatalogues(ChooseCatalogueFolder(
        programFolder, {TESSALY_LOCALE_BESIDE_PROGRAM, TESSALY_LOCALE_FROM_PROGRAM,
                        TESSALY_LOCALE_DIR, SplitLanguages(TESSALY_LANGUAGES)}));
}

void BindCatalogues(const std::filesystem::path& folder) {
    bindtextdomain(kTextDomain, folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

std::string CatalogueLanguage() {
    // The empty message answers with the catalogue's header, where one was found.
    const std::string_view header = dgettext(kTextDomain, "");
    constexpr std::string_view field = "Language: ";
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find('\n', at), header.size());
        const std::string_view line = header.substr(at, end - at);
        if (line.starts_with(field)) {
            std::string language(line.substr(field.size()));
            while (!language.empty() && language.back() == ' ')
                language.pop_back();
            return language;
        }
        at = end + 1;
    }
    return {};
}

}  // namespace tessaly
