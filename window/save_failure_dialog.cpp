#include "window/save_failure_dialog.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "platform/qt/text.h"
#include "platform/translation.h"
#include "window/access_key.h"

namespace tessaly {

QMessageBox* AskAboutFailedSave(QWidget* parent, const std::string& reason,
                                std::function<void(QMessageBox* box, bool retry)> answered) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tessaly"),
                                ToQString(_("The game could not be saved.")),
                                QMessageBox::Retry | QMessageBox::Discard, parent);
    box->setObjectName(QStringLiteral("saveFailedBox"));
    box->setTextFormat(Qt::PlainText);
    // One paragraph per folder tried: a long path then wraps on its own.
    QString why = QString::fromStdString(reason);
    why.replace(QLatin1Char('\n'), QStringLiteral("\n\n"));
    // The buttons are Qt's own, in Qt's words for the player's language: the advice names them
    // as they stand.
    const QString retry = WithoutAccessKey(box->button(QMessageBox::Retry)->text());
    const QString discard = WithoutAccessKey(box->button(QMessageBox::Discard)->text());
    const char* advice =
        // TRANSLATORS: below the reasons why the game could not be saved: %1 and %2 are the names
        // of the box's buttons Retry and Discard, as Qt's own translation writes them.
        _("%1 once the folder can take it again, or %2 to close without saving "
          "this game.");
    box->setInformativeText(why + QStringLiteral("\n\n") + ToQString(advice).arg(retry, discard));
    box->setDefaultButton(QMessageBox::Retry);
    // Wide enough for a path of a usual length on one line.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(400, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, answered = std::move(answered)](int button) {
                         box->deleteLater();
                         answered(box, button == QMessageBox::Retry);
                     });
    // Modal to the window, so that a close of the window waits for the answer.
    box->open();
    return box;
}

}  // namespace tessaly
