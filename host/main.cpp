#include "main/main.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    corvelle::main(window);
    return app.exec();
}
