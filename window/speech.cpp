/*
 * Say stores the words in the widget and sends an event, and a screen reader reads them back as
 * the accessible name through the interface made here.
 */
#include "window/speech.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tessaly {
namespace {

class SpeechAccessible final : public QAccessibleWidget {
  public:
    explicit SpeechAccessible(Speech* speech)
        : QAccessibleWidget(speech, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Speech*>(widget())->Words();
        return {};
    }
};

QAccessibleInterface* MakeSpeech(const QString&, QObject* object) {
    // Null for any other object leaves it to Qt's remaining factories.
    auto* speech = dynamic_cast<Speech*>(object);
    return speech ? new SpeechAccessible(speech) : nullptr;
}

}  // namespace

Speech::Speech(QWidget* parent) : QWidget(parent) {
    // Runs once per process, however many Speech widgets are made.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeSpeech);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("speech"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
}

void Speech::Say(const QString& words) {
    if (words.isEmpty() || !QAccessible::isActive()) return;
    // Set before the event, since a reader may ask for the name while handling it.
    words_ = words;
    // Shown again, so that it is spoken again, even when the words are the same as the last.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

}  // namespace tessaly
