#pragma once

#include <QStringList>

#include <memory>

class QCoreApplication;

namespace lorvan::cli {

// "lorvan report NAME OUT.pdf [--card ID] [--group TEXT | --all-groups] [--order name|title]": runs a
// printed list's layout from Raporlar/ over the cards the menu command would hand it and writes a PDF.
class ReportCommand {
public:
    // Whether the command line asks for this command (after an optional "--folder DIR").
    static bool wanted(int argc, char **argv);
    // Drawing text needs the GUI side of Qt, here without a screen.
    static std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);
    static QString usage();
    // Exit code: 0 written, 1 failed, 2 bad arguments.
    static int run(const QStringList &args);
};

} // namespace lorvan::cli
