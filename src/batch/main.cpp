#include "batch/BatchRunner.h"
#include "platform/services/FileWriter.h"

#include <QGuiApplication>

#include <iostream>

namespace {

// Qt's codecs warn on stderr about damaged files (libpng, libjpeg); the program reports each
// problem itself, in one line that names the file. Only a message that ends the program, such
// as a platform that cannot start, is shown, since nothing else would say why it ended.
void dropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::cerr << "lumeno-batch: " << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(dropQtMessage);
    platform::services::FileWriter::ignoreFileSizeSignal();
    // Qt finds its image-format plugins (JPEG among them) through the application object, and
    // SVG text needs the font database of a GUI one. No window is ever shown, so a platform
    // that needs no display serves wherever the caller has not chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given the program name alone: it would take words such as "-reverse" or "-platform"
    // out of the command line for itself, and they may be file names here.
    int qtArgumentCount = 1;
    QGuiApplication application(qtArgumentCount, argv);
    const std::vector<std::string> words(argv + 1, argv + argc);
    return batch::BatchRunner::run(words, std::cout, std::cerr);
}
