#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <memory>

namespace lorvan::cli {

// Laying out label text needs fonts, so "labels" runs in a GUI application on the offscreen
// platform (the tool never opens a window); every other command keeps a plain core application.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

// lorvan labels TEMPLATE OUT.pdf [--start N] [--all]
int labelsCommand(const QStringList &args);

} // namespace lorvan::cli
