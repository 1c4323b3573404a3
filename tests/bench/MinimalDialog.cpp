// The yardstick for the window's start-up: a plain Qt 6 dialog of a given client size, shown as
// soon as the application exists.
//   minimal_dialog WIDTH HEIGHT

#include <QApplication>
#include <QDialog>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    dialog.show();
    return application.exec();
}
