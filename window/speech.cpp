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
    static const bool installed = [] {
        QAccessible::installFactory(&MakeSpeech);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("speech"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    going_.setSingleShot(true);
    connect(&going_, &QTimer::timeout, this, [this] { Went(); });
}

// A reader fetches a notification's words first and asks about the rest of it (its role, its
// states) just after: that long is left to it before the window goes. Without a reader that reads
// it, the window waits no longer than kUnread.
constexpr int kAfterRead = 700;
constexpr int kUnread = 3000;

const QString& Speech::Words() const {
    if (then_ && !read_) {
        read_ = true;
        const_cast<QTimer&>(going_).start(kAfterRead);
    }
    return words_;
}

void Speech::SayBeforeGoing(const QString& words, std::function<void()> then) {
    if (words.isEmpty() || !QAccessible::isActive()) {
        then();
        return;
    }
    then_ = std::move(then);
    read_ = false;
    going_.start(kUnread);
    Say(words);
}

void Speech::Went() {
    if (!then_) return;
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    then();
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
