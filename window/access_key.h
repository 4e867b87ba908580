#pragma once

#include <QChar>
#include <QString>

namespace tessaly {

// A caption with its access key on `letter`, whatever the translation wrote: the key on the
// word's first `letter` (either case), "&Width", "Zahle&n"; after a word without it, in
// parentheses, as CJK captions write it, "幅(&W)". An & the word brought, or such parentheses,
// are taken out first, so that the key stays `letter` in every language.
QString WithAccessKey(const QString& word, QChar letter);

// A caption as it is drawn: "Breite(&W)" gives "Breite(W)", "R&&D" gives "R&D".
QString ShownCaption(const QString& caption);

// A caption as a sentence names it: "&Retry" gives "Retry", "再試行(&R)" gives "再試行".
QString WithoutAccessKey(const QString& caption);

}  // namespace tessaly
