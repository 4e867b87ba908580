#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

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

bool WrittenRightToLeft(const std::string& catalogueLanguage, const std::string& messagesLocale) {
    const std::string& language = catalogueLanguage.empty() ? messagesLocale : catalogueLanguage;
    if (language.empty() || language == "C" || language == "POSIX") return false;
    return QLocale(QString::fromStdString(language)).textDirection() == Qt::RightToLeft;
}

void FollowLanguageDirection() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (WrittenRightToLeft(CatalogueLanguage(), messages ? messages : "")) {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
}

}  // namespace tessaly
