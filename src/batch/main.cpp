#include "batch/BatchRunner.h"
#include "platform/services/FileWriter.h"

#include <QCoreApplication>

#include <iostream>

namespace {

// Qt's codecs warn on stderr about damaged files (libpng, libjpeg); the program reports each
// problem itself, in one line that names the file.
void dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(dropQtMessage);
    platform::services::FileWriter::ignoreFileSizeSignal();
    // Qt finds its image-format plugins (JPEG among them) through the application object.
    QCoreApplication application(argc, argv);
    const std::vector<std::string> words(argv + 1, argv + argc);
    return batch::BatchRunner::run(words, std::cout, std::cerr);
}
