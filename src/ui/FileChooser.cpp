/*
 * Wraps the file dialogs behind one static responder: when a responder is set, each chooser passes
 * it the kind, caption, start path and filter and returns its answer instead of opening a dialog.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>

namespace lorvan::ui {

namespace {
FileChooser::Responder &responder()
{
    // A function-local static is created on first use, whatever order the program's statics are
    // set up in.
    static FileChooser::Responder r;
    return r;
}
} // namespace

QString FileChooser::chooseFolder(QWidget *parent, const QString &caption, const QString &startPath)
{
    if (responder())
        return responder()({Kind::Folder, caption, startPath, {}});
    return QFileDialog::getExistingDirectory(parent, caption, startPath);
}

QString FileChooser::openFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    if (responder())
        return responder()({Kind::OpenFile, caption, startPath, filter});
    return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

QString FileChooser::saveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    if (responder())
        return responder()({Kind::SaveFile, caption, startPath, filter});
    // DontConfirmOverwrite makes the dialog accept an existing file without asking.
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

void FileChooser::setResponder(Responder r) { responder() = std::move(r); }
// An empty responder brings back the real dialogs.
void FileChooser::clearResponder() { responder() = nullptr; }

} // namespace lorvan::ui
