// Marked throughout, so a line for it in the list is stale.
#include <QLabel>

#include "platform/qt/text.h"
#include "platform/translation.h"

QLabel* Label() {
    return new QLabel(tessaly::ToQString(_("Width")));
}
