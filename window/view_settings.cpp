#include "window/view_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "platform/qt/text.h"
#include "platform/translation.h"

namespace tessaly {

namespace {

const QString kZoomKey = QStringLiteral("view/zoom");
const QString kContrastKey = QStringLiteral("view/high-contrast");

void Say(std::ostream& errors, const QString& line) {
    errors << "tessaly: " << line.toStdString() << '\n';
}

// A settings file is small.
constexpr qint64 kMostBytes = 64 * 1024;

// Whether the bytes are an INI file as QSettings writes one: UTF-8 text whose lines are blank,
// comments, [sections] or key=value. QSettings itself reads almost anything as some settings,
// and would write over what it could not make sense of.
bool LooksLikeIni(const QByteArray& bytes) {
    if (bytes.contains('\0')) return false;
    const QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter)) return false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') ? !line.endsWith(u']') : !line.contains(u'=')) return false;
    }
    return true;
}

}  // namespace

QString ViewSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessaly/tessaly.conf");
}

ReadChoices ReadViewChoices(const QString& path, std::ostream& errors) {
    ReadChoices read;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return read;
    if (!info.isFile()) {
        // TRANSLATORS: %1 is the settings file's path.
        Say(errors, ToQString(_("%1 is not a file; the default view is used.")).arg(path));
        read.Writable = false;
        return read;
    }
    // QSettings reads an unreadable file as an empty one: asked first.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // TRANSLATORS: %1 is the settings file's path, %2 why it could not be read.
        Say(errors, ToQString(_("%1 could not be read (%2); the default view is used."))
                        .arg(path, file.errorString()));
        read.Writable = false;
        return read;
    }
    const QByteArray bytes = file.read(kMostBytes + 1);
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    if (bytes.size() > kMostBytes || !LooksLikeIni(bytes) ||
        settings.status() != QSettings::NoError) {
        Say(errors, ToQString(_("%1 is not a settings file; the default view is used.")).arg(path));
        read.Writable = false;
        return read;
    }
    if (const QVariant zoom = settings.value(kZoomKey); zoom.isValid()) {
        bool number = false;
        const QString text = zoom.toString();
        const double value = text.toDouble(&number);
        if (number && std::find(kZoomSteps.begin(), kZoomSteps.end(), value) != kZoomSteps.end()) {
            read.Choices.Zoom = value;
        } else {
            // TRANSLATORS: %1 is the settings file's path, %2 the value it gives.
            Say(errors, ToQString(_("%1 gives the zoom \"%2\", which is none of 1, 1.25, 1.5, 2, "
                                    "2.5 and 3; the default view is used."))
                            .arg(path, text));
        }
    }
    if (const QVariant contrast = settings.value(kContrastKey); contrast.isValid()) {
        // As QSettings writes a bool, and nothing else: "1" or "yes" may mean either to someone.
        const QString text = contrast.toString();
        if (text == QLatin1String("true") || text == QLatin1String("false")) {
            read.Choices.HighContrast = text == QLatin1String("true");
        } else {
            // TRANSLATORS: %1 is the settings file's path, %2 the value it gives; keep "true"
            // and "false" as they are, the file's own words.
            Say(errors, ToQString(_("%1 gives high-contrast numbers as \"%2\", which is neither "
                                    "true nor false; they are off."))
                            .arg(path, text));
        }
    }
    return read;
}

bool WriteViewChoices(const QString& path, const ViewChoices& choices, std::ostream& errors) {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kZoomKey, QString::number(choices.Zoom));
    settings.setValue(kContrastKey, choices.HighContrast);
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    // TRANSLATORS: %1 is the settings file's path.
    Say(errors, ToQString(_("the view could not be kept in %1.")).arg(path));
    return false;
}

}  // namespace tessaly
