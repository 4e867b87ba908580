// Words shown to the player, for unmarked_words.py: three bypass the catalogue, the rest do not.
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/text.h"
#include "platform/translation.h"

void Show(QPushButton* button, QWidget* window) {
    button->setToolTip(
        QStringLiteral("Deals a new puzzle "
                       "at once"));
    QMessageBox::question(window, QStringLiteral("Tessaly"), QString::fromUtf8("Solve it?"));
    button->setText(ToQString(C_("settings row", "&START")));
    button->setAccessibleName(ToQString(_("Start")) + QStringLiteral(", %1").arg(3));
    button->setObjectName(QStringLiteral("startButton"));
    // button->setText(QStringLiteral("a comment"));
    window->setWindowTitle(QStringLiteral("Tessaly"));
    button->setToolTip(ToQString(tessaly::Ngettext("%1 tile", "%1 tiles", 2)).arg(2));
    // Escapes are no words; the words between them are.
    button->setToolTip(ToQString(_("Why")) + QStringLiteral("\n\n\t\x41"));
}
