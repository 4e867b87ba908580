#pragma once

#include <QString>
#include <QWidget>

namespace tessaly {

// What the game says to a screen reader, wherever the keyboard focus is: a notification that
// shows again each time it has something to say. Orca speaks a notification as it shows; it
// does not speak a changed description or the changed name of a focused table cell.
class Speech final : public QWidget {
  public:
    explicit Speech(QWidget* parent);

    // Says `words` once; nothing when there is nobody listening or nothing to say.
    void Say(const QString& words);
    const QString& Words() const { return words_; }

  private:
    QString words_;
};

}  // namespace tessaly
