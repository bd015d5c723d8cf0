#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace lorvan::ui {

// The one look of both programs: a cyan skin for frames, panels, buttons, progress bars,
// lists and menus, the caption style of the labels in front of inputs, and the input style.
class Style {
public:
    static QString styleSheet();
    static void apply(QApplication &app);

    // Caption box in front of an input: white on (0, 128, 192), thin black border.
    static void markCaption(QWidget *label);
    // Input: black on white, thin black border, (170, 212, 255) while it has the focus.
    static void markInput(QWidget *input);
};

} // namespace lorvan::ui
