/*
 * Starting the application amounts to showing the window passed in.
 */
#include "main/main.h"

#include <QMainWindow>

namespace corvelle {

void main(QMainWindow& window) { window.show(); }

}  // namespace corvelle
