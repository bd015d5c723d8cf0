#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lorvan::report {

class ReportObject;

// One property of a report object kind, declared once: how it is kept in the layout file (LayoutReader,
// LayoutWriter) and how the designer's property panel edits it. The value travels as a QVariant: QString for
// Text and Content, double for Number, bool for Flag, QColor for Color, int for Choice (index into choices) and
// FrameSides (ReportObject::FrameSide flags).
struct ObjectProperty {
    enum class Type {
        Text, // an attribute; present, even empty, it is the value
        Number, // an attribute in the shortest text that reads back as the same double
        Flag, // "true" / "false"
        Color, // "#rrggbb", or "#aarrggbb" when not opaque
        Choice, // one of the names in choices; absent or empty: the default
        FrameSides, // "all", or sides joined by commas ("left,top"); absent, empty or "none": no frame
        Content, // the element's text rather than an attribute
    };

    // How the property panel offers it.
    enum class Editor {
        None, // not offered
        Line, // one line of text
        Millimetres, // a length in report units, shown in mm
        Number, // a plain number (range, decimals, step, suffix below)
        Check, // a check box; consecutive checks in a row share one line
        Choice, // a list of choiceTexts
        Font, // a font family
        Expressions, // a text box with the expression picker below it
        FrameSides, // a check box per side
    };
    // Where the panel puts it: with the position and size, in the kind's own box, or with the frame.
    enum class Group { Placement, Kind, Frame };

    struct Panel {
        Editor editor = Editor::None;
        Group group = Group::Kind;
        QString label; // form label; empty: the editor takes the field column without one
        QString objectName;
        QString undoText; // what the undo step is called
        bool mergeEdits = false; // successive edits (typing, spin steps) undo together
        bool sameRow = false; // a check box on the line of the check box before it
        QString toolTip;
        double minimum = 0;
        double maximum = 0;
        int decimals = 2;
        double step = 1;
        QString suffix;
        QStringList choiceTexts;
    };

    QLatin1StringView attribute; // empty for Content
    Type type = Type::Text;
    QVariant defaultValue;
    bool alwaysWritten = false; // written even at its default
    bool negativeAllowed = true; // Number
    QList<QLatin1StringView> choices; // Choice: the names in the file, in the order of the enum
    QVariant (*get)(const ReportObject &object) = nullptr;
    void (*set)(ReportObject &object, const QVariant &value) = nullptr;
    Panel panel;
};

} // namespace lorvan::report
