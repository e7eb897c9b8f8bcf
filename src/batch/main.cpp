#include "batch/BatchRunner.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    // Qt finds its image-format plugins (JPEG among them) through the application object.
    QCoreApplication application(argc, argv);
    const std::vector<std::string> words(argv + 1, argv + argc);
    return batch::BatchRunner::run(words, std::cout, std::cerr);
}
