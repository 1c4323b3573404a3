// The yardstick for the window's start-up: a plain Qt 6 dialog of a given client size in the
// display's pixels (as the X server tells the tool's), shown as soon as the application exists.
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
    // On a scaled display (QT_SCALE_FACTOR) the dialog's own units are pixels over the ratio.
    const qreal ratio = application.devicePixelRatio();
    dialog.setFixedSize(qRound(std::atoi(argv[1]) / ratio), qRound(std::atoi(argv[2]) / ratio));
    dialog.show();
    return application.exec();
}
