#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace lorvan::ui {

// Folder and file choosers of the program; tests answer them through a responder.
class FileChooser {
public:
    enum class Kind { Folder, OpenFile, SaveFile };
    struct Request {
        Kind kind;
        QString caption;
        QString startPath;
        QString filter;
    };
    // Returns the chosen path, or an empty text when the user cancelled.
    using Responder = std::function<QString(const Request &)>;

    static QString chooseFolder(QWidget *parent, const QString &caption, const QString &startPath = {});
    static QString openFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);
    static QString saveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);

    static void setResponder(Responder responder);
    static void clearResponder();
};

} // namespace lorvan::ui
