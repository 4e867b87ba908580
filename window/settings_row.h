#pragma once

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/settings.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tessaly {

// The four settings lists, in the row's order.
enum class SettingsList { TileSet, Numbers, Width, Height };

// The row above the board: the Type, Number, Width and Height lists under their labels, then
// START and END, each box of a fixed size in a font of its own (a translated caption too long
// for its box drawn smaller), mirrored in a right-to-left language. A list is labelled for a screen
// reader with its value ("Width, 4"), every control's tooltip (its description) tells its keys
// and F1, and a focused button shows a ring of its own. Tests find its controls by object name:
// settingsRow, tileSetList, numbersList, widthList, heightList (and their tileSetLabel ...
// heightLabel), startButton, endButton.
class SettingsRow final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 353;
    static constexpr int kHeight = 49;

    explicit SettingsRow(QWidget* parent);

    // Every box, the font and the row that many times their size.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

    // Shows the four list positions; that is no choice, and nothing is reported.
    void ShowLists(const Settings& lists);

    QComboBox* List(SettingsList list) const;
    QPushButton* StartButton() const { return startButton_; }
    QPushButton* EndButton() const { return endButton_; }

  signals:
    // The player chose an item of a list, with the mouse, a key or the wheel.
    void Chosen(tessaly::SettingsList list, int16_t position);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void NameList(int list);
    void FollowLayoutDirection();
    // Every control placed for the zoom and the direction, its caption fitted to its box.
    void PlaceControls();

    QComboBox* lists_[4] = {};
    QLabel* labels_[4] = {};
    QPushButton* startButton_ = nullptr;
    QPushButton* endButton_ = nullptr;
    bool mirrored_ = false;  // the boxes stand right to left
    double zoom_ = 1;
    // Every control's box at no zoom, left to right, as the row was drawn.
    std::vector<std::pair<QWidget*, QRect>> boxes_;
};

}  // namespace tessaly
