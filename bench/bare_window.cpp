// The baseline of the start-up figures: a plain Qt main window of Form1's outer size, with a
// menu bar of four menus and a label, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    for (const char* title : {"File", "Options", "Help", "About"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Item"));
    }
    window.setCentralWidget(new QLabel(QStringLiteral("0")));
    window.setFixedSize(350, 245);
    window.show();
    return QApplication::exec();
}
