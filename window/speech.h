#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessaly {

// What the game says to a screen reader, wherever the keyboard focus is: a notification that
// shows again each time it has something to say. Orca speaks a notification as it shows; it
// does not speak a changed description or the changed name of a focused table cell.
class Speech final : public QWidget {
  public:
    explicit Speech(QWidget* parent);

    // Says `words` once; nothing when there is nobody listening or nothing to say.
    void Say(const QString& words);
    // Says `words`, then calls `then` once the screen reader has had them: soon after it read
    // them, or after a few seconds when none did. With nobody listening, at once.
    void SayBeforeGoing(const QString& words, std::function<void()> then);
    // The words, as a screen reader reads them.
    const QString& Words() const;

  private:
    void Went();

    QString words_;
    std::function<void()> then_;  // what goes once the last words were read
    QTimer going_;
    mutable bool read_ = false;
};

}  // namespace tessaly
