#include "window/access_key.h"

#include <QRegularExpression>

namespace tessaly {

QString ShownCaption(const QString& caption) {
    // A lone & marks the letter after it; "&&" is an & shown as it is.
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            shown += caption[i];
        } else if (i + 1 < caption.size()) {
            shown += caption[++i];
        }
    }
    return shown;
}

QString WithoutAccessKey(const QString& caption) {
    // "(&W)" after a word, with or without a blank before it, in ASCII or full-width brackets.
    static const QRegularExpression bracketed(QStringLiteral("\\s*[(（]&[^)）][)）]"));
    QString word = caption;
    word.remove(bracketed);
    return ShownCaption(word);
}

QString WithAccessKey(const QString& word, QChar letter) {
    QString caption = WithoutAccessKey(word);
    caption.replace(u'&', QStringLiteral("&&"));
    const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) return caption.insert(at, u'&');
    return caption + QStringLiteral("(&") + letter.toUpper() + u')';
}

}  // namespace tessaly
