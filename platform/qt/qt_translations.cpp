#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/translation.h"

namespace tessaly {

bool InstallQtTranslations(QCoreApplication& application) {
    const std::string language = CatalogueLanguage();
    if (language.empty()) return false;
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QString::fromStdString(language)), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace tessaly
